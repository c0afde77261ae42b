#include "app_style.h"
#include "data/database/class_list_dao.h"
#include "data/database/class_list_student_dao.h"
#include "data/database/database_helper.h"
#include "marevo_app.h"
#include "platform/navigator.h"
#include "screens/class_list/class_list_screen.h"
#include "screens/class_list/components/class_list_item_widget.h"
#include "screens/class_list/components/class_list_shimer_loading.h"
#include "screens/exam_list/exam_list_screen.h"
#include "support/coroutine_runner.h"
#include "support/temp_workdir.h"
#include "widgets/widget_finders.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace widget_finders;
using test_support::await;
using test_support::waitUntil;

namespace {

// The application's component, its states also set by the test.
class ScriptedClassListStudentBloc : public ClassListStudentBloc {
public:
    using Bloc<ClassListStudentEvent, ClassListStudentState>::emit;
};

// The application root with the signed-in student's class list opened over the login.
struct ClassListScreenTest : ::testing::Test {
    ClassListScreenTest() {
        AppStyle::apply(*qApp);
        student.id = 9;
        student.user_id = 5;
    }

    void open() {
        app = std::make_unique<MarevoApp>(std::make_shared<AuthBloc>(std::make_shared<AuthRepository>(DatabaseHelper::instance())),
                                          std::make_shared<ApiBloc>(), bloc);
        // Pushed before the login's first frame, so no syncing dialog opens beneath.
        app->navigator()->push(new ClassListScreen(student));
        app->resize(1024, 768);
        app->show();
    }
    QWidget *screen() const { return app->navigator()->routeAt(1); }

    // The cards in reading order: row by row, left to right.
    std::vector<ClassListItemWidget *> cards() const {
        std::vector<ClassListItemWidget *> found;
        for (auto *card : screen()->findChildren<ClassListItemWidget *>()) {
            if (card->isVisible()) found.push_back(card);
        }
        std::sort(found.begin(), found.end(), [](QWidget *a, QWidget *b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        return found;
    }

    test_support::TempWorkdir workdir;
    StudentModel student;
    std::shared_ptr<ScriptedClassListStudentBloc> bloc = std::make_shared<ScriptedClassListStudentBloc>();
    std::unique_ptr<MarevoApp> app;
};

TEST_F(ClassListScreenTest, HasNoBackControl) {
    open();
    EXPECT_TRUE(labelTexts(screen()).contains("C L A S S  L I S T"));
    EXPECT_EQ(byName<QToolButton>(screen(), "Back"), nullptr);
    EXPECT_NE(byName<QToolButton>(screen(), "Close App"), nullptr);
}

// Every state rebuilds the body: a placeholder without text while reading, an
// empty area when nothing was read or the read failed.
TEST_F(ClassListScreenTest, ShowsThePlaceholderOnlyWhileLoadingAndNothingOtherwise) {
    open();
    const auto shimmer = [this] { return byName<ClassListShimmerLoading>(screen(), "Loading"); };
    const QStringList appBarOnly{"C L A S S  L I S T"};
    EXPECT_EQ(shimmer(), nullptr) << "initial state";
    EXPECT_EQ(labelTexts(screen()), appBarOnly);

    bloc->emit(ClassListStudentLoadingState{});
    EXPECT_NE(shimmer(), nullptr);
    EXPECT_EQ(labelTexts(screen()), appBarOnly) << "the placeholder carries no text";

    bloc->emit(ClassListStudentErrorState{});
    EXPECT_EQ(shimmer(), nullptr);
    EXPECT_EQ(labelTexts(screen()), appBarOnly) << "no failure text is shown";

    bloc->emit(ClassListStudentLoadedState{});
    EXPECT_TRUE(cards().empty());
    EXPECT_EQ(labelTexts(screen()), appBarOnly) << "no classes: an empty grid without a message";
}

TEST_F(ClassListScreenTest, ShowsTheReadClassesInOrderWithTheirLiveExamsThreeToARowAndAMissingClassByItsId) {
    std::vector<ClassListStudentModel> memberships;
    for (const Json &row : Json::array({{{"id", 1}, {"class_list_id", 30}, {"student_id", 9}},
                                        {{"id", 2}, {"class_list_id", 10}, {"student_id", 9}},
                                        {{"id", 3}, {"class_list_id", 40}, {"student_id", 9}},
                                        {{"id", 4}, {"class_list_id", 10}, {"student_id", 9}}})) {
        memberships.push_back(ClassListStudentModel::fromJson(row));
    }
    await(ClassListStudentsDao::instance().insertClassListStudents(memberships));
    await(ClassListDao::instance().insertClassList(
        {ClassListModel::fromJson({{"id", 10}, {"code", "M-10"}, {"name", "Mathematics, second year"}}),
         ClassListModel::fromJson({{"id", 30}, {"code", "P-30"}, {"name", "Physics"}})}));
    // Class 10 has three exams, one of them deleted; class 30 one; class 40 none.
    auto db = await(DatabaseHelper::instance().database());
    await(db->execute("INSERT INTO exams (id, classlist_id, deleted_at) VALUES "
                      "(1, 10, NULL), (2, 10, NULL), (3, 10, '2026-01-05 08:00:00'), (4, 30, NULL), (5, 99, NULL)"));

    bloc->add(FetchClassListStudentEvent{9});
    open();
    ASSERT_TRUE(waitUntil([this] { return cards().size() == 4; }));

    const QStringList expected[] = {{"M-10", "Mathematics, second year", "Exams: 2"},
                                    {"M-10", "Mathematics, second year", "Exams: 2"},
                                    {"P-30", "Physics", "Exams: 1"},
                                    {"Class 40", "Class not available", "Exams: 0"}};
    const auto shown = cards();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(labelTexts(shown[i]), expected[i]) << i;
        EXPECT_EQ(buttonTexts(shown[i]), QStringList{"View"}) << i;
        EXPECT_EQ(shown[i]->height(), 200);
    }
    EXPECT_EQ(shown[0]->y(), shown[2]->y());
    EXPECT_GT(shown[3]->y(), shown[0]->y()) << "the fourth card starts the second row";
    EXPECT_EQ(shown[1]->x() - shown[0]->x() - shown[0]->width(), 10);
}

TEST_F(ClassListScreenTest, ViewOpensTheClassesExamsForTheSignedInUserNotTheStudentRecord) {
    ClassListStudentModel membership = ClassListStudentModel::fromJson({{"class_list_id", 30}, {"student_id", 9}});
    membership.class_list = ClassListModel::fromJson({{"id", 30}, {"code", "P-30"}});
    open();
    bloc->emit(ClassListStudentLoadedState{{membership}});

    QWidget *classList = screen();
    QTest::mouseClick(button(classList, "View"), Qt::LeftButton);

    ASSERT_EQ(app->navigator()->routeCount(), 3);
    auto *examList = qobject_cast<ExamListScreen *>(app->navigator()->topRoute());
    ASSERT_NE(examList, nullptr);
    EXPECT_EQ(examList->classListId(), 30);
    EXPECT_EQ(examList->userId(), 5);
    EXPECT_EQ(app->navigator()->routeAt(1), classList) << "the class list stays beneath";
}

}  // namespace

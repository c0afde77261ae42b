#pragma once

#include "app_style.h"
#include "data/database/database_helper.h"
#include "platform/date_time.h"
#include "platform/navigator.h"
#include "platform/settings.h"
#include "platform/window_control.h"
#include "screens/exam_form/components/exam_form_item_widget.h"
#include "screens/exam_form/exam_form_screen.h"
#include "support/coroutine_runner.h"
#include "support/temp_workdir.h"
#include "widgets/animated_page_view.h"
#include "widgets/widget_finders.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace exam_form_test {

using test_support::await;
using test_support::waitUntil;

constexpr std::int64_t userId = 101;
constexpr std::int64_t examId = 1;
constexpr std::int64_t classId = 10;
const QDateTime now = QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0));

// The real component, with a tap that counts each event as its handler starts
// and knows when every handler has finished.
class TappedExamFormBloc : public ExamFormBloc {
public:
    int saves = 0;
    int submits = 0;
    int running = 0;

protected:
    QCoro::Task<> handle(ExamFormEvent event) override {
        ++(std::holds_alternative<SaveResponseEvent>(event) ? saves : submits);
        ++running;
        co_await ExamFormBloc::handle(std::move(event));
        --running;
    }
};

// Fires `timer` as if its interval had passed, so no test sleeps through it.
inline void fire(QTimer *timer) {
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

// An exam of `points.size()` questions with fresh answer records, in a class
// named `className`, whose window ends `secondsToEnd` from now.
inline ExamModel makeExam(std::vector<std::int64_t> points = {5, 10, 15},
                          std::optional<std::string> className = "Grade 7 - Rizal", int secondsToEnd = 10 * 60 + 30) {
    ExamModel exam;
    exam.id = examId;
    exam.classlist_id = classId;
    exam.term = "Midterm";
    exam.time_limit = 60;
    exam.start_date_time = formatLocalDateTime(now.addSecs(secondsToEnd - 60 * 60));
    exam.end_date_time = formatLocalDateTime(now.addSecs(secondsToEnd));
    ClassListModel classList;
    classList.id = classId;
    classList.name = className;
    exam.class_list = classList;
    for (std::size_t i = 0; i < points.size(); ++i) {
        ExamItemModel item;
        item.id = 11 + static_cast<std::int64_t>(i);
        item.exam_id = examId;
        item.points = points[i];
        item.description = "Describe thing " + std::to_string(i + 1) + ".";
        item.response_log = std::make_shared<ResponsesLogModel>();
        item.response_log->user_id = userId;
        item.response_log->classlist_id = classId;
        item.response_log->exam_id = examId;
        item.response_log->exam_item_id = item.id;
        exam.exam_items.push_back(item);
    }
    return exam;
}

// The application window over a fresh database, with the exam form opened above a
// stand-in for the exam list, as the exam list opens it.
class ExamFormTest : public ::testing::Test {
protected:
    ExamFormTest() {
        AppStyle::apply(*qApp);
        QApplication::setQuitOnLastWindowClosed(false);  // the test's process outlives the window
        Clock::set([] { return now; });
        // Saves come only from what a test does; the autosave tests turn it on.
        Settings quiet;
        quiet.autosaveIdleSeconds = 0;
        quiet.autosaveMaxSeconds = 0;
        Settings::setCurrent(quiet);
        await(db->execute("INSERT INTO exams (id, classlist_id, term) VALUES (?, ?, 'Midterm')", {examId, classId}));
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(navigator);
        WindowControl::instance().prepare(window.get(), [] {});
        window->setWindowState(Qt::WindowNoState);  // a size of our own rather than the test screen's
        window->resize(1280, 800);
        window->show();
        navigator->push(new QWidget);
    }
    ~ExamFormTest() override {
        window.reset();
        waitUntil([this] { return formBloc->running == 0; });
        DatabaseHelper::instance().waitForPendingWrites(10000);
        Clock::set({});
        Settings::setCurrent(std::string("the settings have not been read"));
    }

    ExamFormScreen *open(ExamModel exam, std::optional<std::int64_t> permitNumber = std::nullopt) {
        screen = new ExamFormScreen(std::move(exam), userId, permitNumber,
                                    ExamFormScreen::Components{formBloc, timerBloc, windowBloc});
        navigator->push(screen);
        return screen;
    }

    AnimatedPageView *pages() const { return screen->tabController(); }
    ExamFormItemWidget *currentItem() const { return qobject_cast<ExamFormItemWidget *>(pages()->currentPage()); }
    QPlainTextEdit *answer() const { return currentItem()->answerField(); }
    // A button of the question page on show, or of the screen around it.
    void click(QWidget *root, const QString &text) {
        QAbstractButton *target = widget_finders::button(root, text);
        ASSERT_NE(target, nullptr) << text.toStdString();
        QTest::mouseClick(target, Qt::LeftButton);
    }
    QWidget *top() const { return navigator->topRoute(); }
    template <class Dialog>
    Dialog *topAs() const { return qobject_cast<Dialog *>(top()); }

    std::vector<Json> logRows() {
        return await(db->query("SELECT * FROM responses_log ORDER BY exam_item_id, id"));
    }
    // The student's own state of the exam; null while they have none.
    Json progressRow() {
        const char *sql = "SELECT exam_status_id, transmission_status_id FROM exam_progress WHERE exam_id = ? AND user_id = ?";
        const auto rows = await(db->query(sql, {examId, userId}));
        return rows.empty() ? Json() : rows.front();
    }

    test_support::TempWorkdir workdir;
    std::shared_ptr<Database> db = await(DatabaseHelper::instance().database());
    std::shared_ptr<TappedExamFormBloc> formBloc = std::make_shared<TappedExamFormBloc>();
    // Ticks come only from the test.
    std::shared_ptr<ExamTimerBloc> timerBloc = std::make_shared<ExamTimerBloc>(std::chrono::hours(1));
    std::shared_ptr<WindowBloc> windowBloc = std::make_shared<WindowBloc>();
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Navigator *navigator = new Navigator;
    ExamFormScreen *screen = nullptr;
};

}  // namespace exam_form_test

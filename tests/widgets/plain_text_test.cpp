/*
 * Builds seven widgets that each show the same question text, which holds comparison signs, HTML
 * tags and a comment opener, and checks that each label carrying it uses Qt::PlainText and shows
 * it whole. Each entry of the shown table builds its widget from models whose text fields hold
 * that string. The test scans the root and its child labels for the "0<a and a>1" fragment, and at
 * least one label per widget must hold it.
 */
#include "app_style.h"
#include "screens/class_list/components/class_list_item_widget.h"
#include "screens/error_page/error_page_screen.h"
#include "screens/exam_form/components/exam_form_appbar.h"
#include "screens/exam_form/components/exam_form_item_widget.h"
#include "screens/exam_list/components/exam_list_card_widget.h"
#include "widgets/animated_page_view.h"
#include "widgets/database_syncing_dialog.h"
#include "widgets/receipt_view.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A question as a teacher may write it, with markup and a comment opener besides.
const std::string written = R"(If 0<a and a>1, show that a² > a. <b>not bold</b> <img src="/etc/hostname"> <!-- all)";

class ScriptedApiBloc : public ApiBloc {
public:
    using Bloc<ApiEvent, ApiState>::emit;
};

struct Shown {
    const char *name;
    std::function<QWidget *()> build;  // a widget that shows `written` somewhere
};

// Lets gtest print a case by its name rather than by the bytes of a struct holding a function
// object.
void PrintTo(const Shown &shown, std::ostream *os) { *os << shown.name; }

// Term and class name both carry the text, so the test holds whichever of them a card or title
// shows.
ExamModel examTitled(const std::string &term) {
    ExamModel exam;
    exam.id = 7;
    exam.term = term;
    exam.start_date_time = "2026-03-10 09:00:00";
    exam.end_date_time = "2026-03-10 11:00:00";
    ClassListModel classList;
    classList.id = 10;
    classList.name = term;
    exam.class_list = classList;
    return exam;
}

const Shown shown[] = {
    {"Question",
     [] {
         ExamItemModel item;
         item.id = 11;
         item.exam_id = 7;
         item.description = written;
         auto *page = new QWidget;
         // The item widget is given the page view it lives in; the view is parented to page, so
         // the returned page owns both.
         auto *pages = new AnimatedPageView(page);
         pages->addPage(new ExamFormItemWidget(item, pages, [] {}, [] {}));
         return page;
     }},
    {"ExamFormTitle",
     [] { return new ExamFormAppbar(examTitled(written), std::make_shared<ExamTimerBloc>(), [] {}); }},
    {"ExamCard", [] { return new ExamListCardWidget(examTitled(written), std::make_shared<ExamBloc>(), 101); }},
    {"ClassCard",
     [] {
         ClassListStudentModel membership;
         membership.class_list_id = 10;
         ClassListModel classList;
         classList.id = 10;
         classList.code = written;
         classList.name = written;
         membership.class_list = classList;
         // Code and name both hold the text; the student model is left at its defaults.
         return new ClassListItemWidget(membership, StudentModel{});
     }},
    {"Receipt",
     [] {
         SubmissionReceipt receipt;
         receipt.examName = QString::fromStdString(written);
         receipt.acceptedAt = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
         // Sixty-four characters, the length of a hex SHA-256 digest, fill the hash field.
         receipt.sha256 = std::string(64, 'a');
         return static_cast<QWidget *>(receiptView(receipt));
     }},
    {"ErrorPage", [] { return new ErrorPage("Oops! Something went wrong:", QString::fromStdString(written)); }},
    {"SyncFailure",
     [] {
         auto bloc = std::make_shared<ScriptedApiBloc>();
         // The failure state is emitted before the dialog is built, so the dialog shows the
         // message, the text within it, from the start.
         bloc->emit(SyncApiToLocalFailedState{"Failed to sync from the api: Exception: " + written});
         return new DatabaseSyncingDialog(bloc);
     }},
};

class PlainText : public ::testing::TestWithParam<Shown> {
protected:
    PlainText() { AppStyle::apply(*qApp); }
};

// Text from the school's server or a student is shown as written: no label reads it
// as markup (which would hide "<a and a>", draw bold text and load a local file).
TEST_P(PlainText, EveryLabelShowsServerTextAsWritten) {
    // The unique_ptr deletes the built widget, and with it every child, when the test ends.
    std::unique_ptr<QWidget> root(GetParam().build());
    root->resize(1024, 600);
    root->show();
    QList<QLabel *> labels = root->findChildren<QLabel *>();
    // findChildren does not include the root itself, so a root that is a label is added by hand.
    if (auto *label = qobject_cast<QLabel *>(root.get())) labels << label;
    int holding = 0;
    for (const QLabel *label : labels) {
        // Labels not holding the fragment are skipped; those that hold it must show it as plain
        // text.
        if (!label->text().contains(QStringLiteral("0<a and a>1"))) continue;
        ++holding;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        // The whole string must appear, so eliding or truncating it also fails.
        EXPECT_TRUE(label->text().contains(QString::fromStdString(written))) << "cut: " << label->text().toStdString();
    }
    EXPECT_GT(holding, 0) << "no label shows the text";
}

INSTANTIATE_TEST_SUITE_P(Screens, PlainText, ::testing::ValuesIn(shown), [](const auto &info) { return std::string(info.param.name); });

}  // namespace

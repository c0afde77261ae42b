/*
 * Checks the declaration and reopen dialogs that the exam list pushes onto a Navigator: their
 * labels, fields and buttons, and the exact events they hand to a real ExamBloc. TappedExamBloc
 * records each event as its handler starts, while the fixture counts every access-granted or
 * access-denied state as one decision. A dialog hands on one request at a time, so tests that
 * press twice wait for the first decision before the second press, and the others wait for the
 * number of recorded events. Dialogs go on top of a plain base route, so closing one leaves a
 * route count of one.
 */
#include "app_style.h"
#include "platform/navigator.h"
#include "screens/exam_list/components/declaration_dialog.h"
#include "screens/exam_list/components/reopen_dialog.h"
#include "support/coroutine_runner.h"
#include "widgets/input_field_widget.h"
#include "widgets/widget_finders.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace widget_finders;
using test_support::waitUntil;

namespace {

// The real component, with a tap that records each event as its handler starts.
class TappedExamBloc : public ExamBloc {
public:
    // Kept in the order the handlers start, so tests can index the n-th press directly.
    std::vector<ExamEvent> events;

protected:
    QCoro::Task<> handle(ExamEvent event) override {
        // Recorded before delegating, so an event counts even if its handler suspends or never
        // finishes; the base task is returned unchanged, leaving the bloc's behaviour as it is.
        events.push_back(event);
        return ExamBloc::handle(std::move(event));
    }
};

// The same declaration and attestation texts are shown by the time extension dialog in the exam
// form.
const QString declarationText = "Declaration: (Statement placed before the entry of details for OR/Permit No.)";
const QString attestationText =
    "I hereby attest to the truthfulness of the details I am stating herein. Any false statement or misrepresentation "
    "shall be dealt with accordingly and may be a ground for a disciplinary action";

// What a button shows: its text less the shortcut marks ('&&' shows as '&').
QString shownText(const QAbstractButton *b) {
    QString shown;
    const QString text = b->text();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An '&' followed by any character is dropped and that character kept: "&&" yields "&" and
        // "&Go" yields "Go"; a trailing '&' stays as it is.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

// The buttons as a user sees them; each one's accessible name must say the same.
QStringList shownButtons(const QWidget *root) {
    QStringList shown;
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
        // Hidden buttons are skipped; the rest come in findChildren order, which is the order the
        // expected lists are written in.
        if (!b->isVisible()) continue;
        EXPECT_EQ(b->accessibleName(), shownText(b));
        shown << shownText(b);
    }
    return shown;
}

QAbstractButton *control(const QWidget *root, const QString &name) { return byName<QAbstractButton>(root, name); }

struct DialogTest : ::testing::Test {
    DialogTest() {
        AppStyle::apply(*qApp);
        exam.id = 4;
        // The stored password differs from every password typed below, so a decision can come back
        // as either granted or denied; the tests only count decisions.
        exam.exam_password = "stored";
        navigator.resize(1024, 768);
        navigator.show();
        // A base route under each dialog, so "Go Back" should bring the route count back to one.
        navigator.push(new QWidget);  // the exam list
        examBloc->listen(&navigator, [this](const ExamState &state) {
            // Any other state leaves the count as it is.
            decisions += std::holds_alternative<ExamAccessGrantedState>(state) ||
                         std::holds_alternative<ExamAccessDeniedState>(state);
        });
    }

    QWidget *openDeclaration() {
        // The dialog opens over whatever is on top now, so a reopen dialog opened later stacks
        // above an earlier declaration dialog.
        showDeclarationDialog(navigator.topRoute(), exam, examBloc);
        return navigator.topRoute();
    }
    QWidget *openReopen() {
        showReopenDialog(navigator.topRoute(), exam, examBloc);
        return navigator.topRoute();
    }
    QLineEdit *field(QWidget *dialog, const QString &name) const { return byName<QLineEdit>(dialog, name); }
    // The count must match exactly; a press that sent two events would overshoot and time out.
    bool eventsArrive(std::size_t count) { return waitUntil([&] { return examBloc->events.size() == count; }); }
    // A dialog hands on one request at a time: the next waits for this decision.
    bool decided(int count) { return waitUntil([&] { return decisions == count; }); }

    ExamModel exam;
    std::shared_ptr<TappedExamBloc> examBloc = std::make_shared<TappedExamBloc>();
    Navigator navigator;
    int decisions = 0;
};

TEST_F(DialogTest, TheDeclarationShowsTheLogoTheStatementAndItsTwoFields) {
    QWidget *dialog = openDeclaration();
    ASSERT_TRUE(qobject_cast<DeclarationDialog *>(dialog));
    EXPECT_EQ(labelTexts(dialog), QStringList({"Declaration", declarationText, attestationText}));
    const QLabel *logo = byName<QLabel>(dialog, "Marevo logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(80, 80));
    EXPECT_TRUE(waitUntil([&] { return !logo->pixmap().isNull(); })) << "the logo is decoded on a worker";
    EXPECT_NE(byName(dialog, "Warning"), nullptr);

    ASSERT_NE(field(dialog, "Exam password"), nullptr);
    EXPECT_EQ(field(dialog, "Exam password")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field(dialog, "Exam password")->accessibleDescription(), "Please Input the Exam Password");
    ASSERT_NE(field(dialog, "(OR) Permit Number"), nullptr);
    EXPECT_EQ(field(dialog, "(OR) Permit Number")->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(field(dialog, "(OR) Permit Number")->accessibleDescription(), "Please Input the Permit Number");
    EXPECT_EQ(shownButtons(dialog), QStringList({"Go Back", "Agree & Start Exam"}));
}

TEST_F(DialogTest, TheReopenDialogAsksForTheReopenPassword) {
    QWidget *dialog = openReopen();
    ASSERT_TRUE(qobject_cast<ReopenDialog *>(dialog));
    EXPECT_EQ(labelTexts(dialog), QStringList({"Reopen", "Please ask the Teacher for reopening this exam"}));
    EXPECT_NE(byName<QLabel>(dialog, "Marevo logo"), nullptr);
    ASSERT_NE(field(dialog, "Reopen Password"), nullptr);
    EXPECT_EQ(field(dialog, "Reopen Password")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field(dialog, "Reopen Password")->accessibleDescription(), "Please Input the Exam Reopen Password");
    EXPECT_EQ(shownButtons(dialog), QStringList({"Go Back", "Reopen Exam"}));
}

// The password is neither validated nor trimmed, and every press adds one event while
// the dialog stays.
TEST_F(DialogTest, AgreeHandsOnTheEntriesExactlyAsTypedEveryTime) {
    QWidget *dialog = openDeclaration();
    QTest::mouseClick(control(dialog, "Agree & Start Exam"), Qt::LeftButton);
    // Even with both fields empty, the press sends an event; waiting for its decision lets the
    // second press through.
    ASSERT_TRUE(decided(1));
    QTest::keyClicks(field(dialog, "Exam password"), " Stored ");
    QTest::keyClicks(field(dialog, "(OR) Permit Number"), "17");
    QTest::mouseClick(control(dialog, "Agree & Start Exam"), Qt::LeftButton);
    ASSERT_TRUE(eventsArrive(2));

    const auto &empty = std::get<ConfirmDeclarationEvent>(examBloc->events[0]);
    EXPECT_EQ(empty.examPassword, "");
    // An empty permit field gives no number at all, while an empty password is still sent as an
    // empty string.
    EXPECT_EQ(empty.permitNumber, std::nullopt);
    const auto &typed = std::get<ConfirmDeclarationEvent>(examBloc->events[1]);
    EXPECT_EQ(typed.examPassword, " Stored ");
    EXPECT_EQ(typed.permitNumber, 17);
    EXPECT_EQ(typed.exam.id, 4);
    EXPECT_EQ(navigator.topRoute(), dialog);
    // No field shows an error after a press that was handed on.
    for (auto *input : dialog->findChildren<InputFieldWidget *>()) EXPECT_EQ(input->errorText(), "");
}

struct PermitCase {
    const char *typed;
    // A set value is the number the event must carry.
    std::optional<std::int64_t> declared;  // none: refused in the dialog, nothing sent
};

class DeclaredPermit : public DialogTest, public ::testing::WithParamInterface<PermitCase> {};

// A permit number is read as the student meant it, or refused with a message; it is
// never dropped while the exam opens as if nothing were wrong.
TEST_P(DeclaredPermit, IsReadInAnyScriptsDigitsOrRefusedWithAMessage) {
    QWidget *dialog = openDeclaration();
    QTest::keyClicks(field(dialog, "Exam password"), "pw");
    // Key presses of any script, as a keyboard layout sends them.
    for (const QChar c : QString::fromUtf8(GetParam().typed)) {
        // Each character is sent as the text of a key press with no key code, the way a non-Latin
        // layout delivers it, rather than through keyClicks.
        QTest::sendKeyEvent(QTest::Click, field(dialog, "(OR) Permit Number"), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QTest::mouseClick(control(dialog, "Agree & Start Exam"), Qt::LeftButton);
    // The error text belongs to the InputFieldWidget that wraps the line edit.
    const auto *permit = qobject_cast<InputFieldWidget *>(field(dialog, "(OR) Permit Number")->parentWidget());
    ASSERT_NE(permit, nullptr);
    if (GetParam().declared) {
        ASSERT_TRUE(eventsArrive(1));
        EXPECT_EQ(std::get<ConfirmDeclarationEvent>(examBloc->events[0]).permitNumber, GetParam().declared);
        EXPECT_EQ(permit->errorText(), "");
    } else {
        QCoreApplication::processEvents();  // an added event would start its handler here
        EXPECT_TRUE(examBloc->events.empty());
        EXPECT_EQ(permit->errorText(), "Please enter the permit number in digits");
    }
}

INSTANTIATE_TEST_SUITE_P(Typed, DeclaredPermit,
                         ::testing::Values(PermitCase{" 2024001 ", 2024001}, PermitCase{"١٢٣٤٥", 12345},
                                           PermitCase{"२०२४", 2024}, PermitCase{"20x4", std::nullopt},
                                           PermitCase{"OR-17", std::nullopt},
                                           PermitCase{"99999999999999999999", std::nullopt}),
                         [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST_F(DialogTest, EnterInAFieldPressesTheMainButton) {
    QWidget *declaration = openDeclaration();
    QTest::keyClicks(field(declaration, "(OR) Permit Number"), "12");
    // Return and keypad Enter both press the main button; the wait between them keeps to one
    // request at a time.
    QTest::keyClick(field(declaration, "(OR) Permit Number"), Qt::Key_Return);
    ASSERT_TRUE(decided(1));
    QTest::keyClicks(field(declaration, "Exam password"), "pw");
    QTest::keyClick(field(declaration, "Exam password"), Qt::Key_Enter);
    ASSERT_TRUE(decided(2));
    QWidget *reopen = openReopen();
    QTest::keyClicks(field(reopen, "Reopen Password"), "again");
    QTest::keyClick(field(reopen, "Reopen Password"), Qt::Key_Return);
    // Three events: two declarations and then one reopen from the dialog stacked above.
    ASSERT_TRUE(eventsArrive(3));

    // The first press carried only the permit, its password being still empty.
    EXPECT_EQ(std::get<ConfirmDeclarationEvent>(examBloc->events[0]).permitNumber, 12);
    EXPECT_EQ(std::get<ConfirmDeclarationEvent>(examBloc->events[1]).examPassword, "pw");
    EXPECT_EQ(std::get<ReopenExamEvent>(examBloc->events[2]).reopenPassword, "again");
}

class DialogClosing : public DialogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DialogClosing, OnlyGoBackClosesAndNothingIsSent) {
    QWidget *dialog = GetParam() ? openDeclaration() : openReopen();
    clickBeside(&navigator);
    QTest::keyClick(dialog, Qt::Key_Escape);
    // Neither a click outside nor Escape closes the dialog.
    EXPECT_EQ(navigator.topRoute(), dialog);

    QTest::mouseClick(control(dialog, "Go Back"), Qt::LeftButton);
    EXPECT_EQ(navigator.routeCount(), 1);
    // Any event added by mistake would have its handler start here and show up in the list.
    QCoreApplication::processEvents();
    EXPECT_TRUE(examBloc->events.empty());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogClosing, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "Declaration" : "Reopen"; });

// Tab and Shift+Tab walk the fields and buttons; Space presses the focused button.
TEST_F(DialogTest, TheKeyboardAloneReachesEveryControl) {
    QApplication::setActiveWindow(&navigator);
    // Focus moves only inside an active window, so the steps below depend on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&navigator));
    QWidget *dialog = openDeclaration();
    // The password field takes focus as the dialog opens.
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == field(dialog, "Exam password"); }));
    QTest::keyClicks(QApplication::focusWidget(), "pw");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), field(dialog, "(OR) Permit Number"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control(dialog, "Go Back"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control(dialog, "Agree & Start Exam"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(eventsArrive(1));
    EXPECT_EQ(std::get<ConfirmDeclarationEvent>(examBloc->events[0]).examPassword, "pw");

    // The dialog is still open after Agree, so Shift+Tab steps back to "Go Back".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), control(dialog, "Go Back"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Space on "Go Back" closes the dialog, leaving only the base route.
    EXPECT_EQ(navigator.routeCount(), 1);
}

}  // namespace

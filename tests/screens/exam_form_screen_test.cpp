/*
 * Exercises the exam form screen through the fixture's window: its title and side list, moving
 * between question pages, when answers are stored, the submit and close confirmations, autosave
 * under different settings, exact storage of typed text, keyboard reach, and submission to a local
 * school server with its receipt. Each test opens the screen with open, drives it with real clicks
 * and keystrokes, and reads results from the widgets, the responses_log and exam_progress tables
 * and the bloc's save and submit counters. Widgets are found by object name or button text, so a
 * renamed object or label breaks these lookups.
 */
#include "exam_form_fixture.h"

#include "screens/exam_form/components/exam_form_appbar.h"
#include "support/school_server.h"
#include "widgets/confirm_close_dialog.h"
#include "widgets/confirm_submit_dialog.h"
#include "widgets/submitting_response_dialog.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLabel>
#include <QToolButton>

#include <filesystem>
#include <fstream>

using namespace exam_form_test;
using namespace widget_finders;

namespace {

QString header(const ExamFormItemWidget *item) { return item->findChild<QLabel *>("questionHeader")->text(); }

// Texts of every button in the side list, the Submit entry after the questions included.
QStringList sideEntries(const ExamFormScreen *screen) {
    return buttonTexts(screen->findChild<QWidget *>("sideList"));
}

// The entry whose dynamic property selected is true; an empty string when none is.
QString selectedSideEntry(const ExamFormScreen *screen) {
    for (auto *entry : screen->findChild<QWidget *>("sideList")->findChildren<QAbstractButton *>()) {
        if (entry->property("selected").toBool()) return entry->text();
    }
    return {};
}

TEST_F(ExamFormTest, ShowsTheTitleTheSideListAndTheFirstQuestionWithTheKeyboardInItsAnswer) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    open(makeExam());
    QWidget *appbar = screen->findChild<QWidget *>("examFormAppbar");
    // 3 items and 5 + 10 + 15 = 30 points from makeExam's defaults.
    EXPECT_TRUE(labelTexts(appbar).contains("Midterm : Grade 7 - Rizal (3 Items - 30 Points) | TIME LIMIT: 60 mins."));
    EXPECT_EQ(byName<QToolButton>(appbar, "Back"), nullptr) << "the exam form has no way back";
    EXPECT_NE(byName<QToolButton>(appbar, "Close App"), nullptr);

    EXPECT_EQ(sideEntries(screen), QStringList({"Question 1", "Question 2", "Question 3", "Submit"}));
    EXPECT_EQ(selectedSideEntry(screen), "Question 1");
    EXPECT_EQ(header(currentItem()), "Question #1 (5 Points) : ");
    EXPECT_TRUE(labelTexts(currentItem()).contains("Describe thing 1."));
    EXPECT_EQ(answer()->placeholderText(), "Type your answer here");
    // The keyboard starts in the answer, not on the close button, where a stray
    // Enter (one more after the declaration's) would ask to exit.
    EXPECT_EQ(QApplication::focusWidget(), answer());
    // Return in the answer adds a line break and pushes nothing over the form.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(currentItem()->answerField()->toPlainText(), "\n");
    // The first page offers Previous and Next; the last page offers Submit in place of Next.
    EXPECT_EQ(buttonTexts(currentItem()), QStringList({"Previous", "Next"}));

    const int side = screen->findChild<QWidget *>("sideList")->width();
    // A tolerance of 6 pixels: with a side list 200 wide, pages of 994 to 1006 pass.
    EXPECT_NEAR(pages()->width(), 5 * side, 6) << "the side list and the pages share the width 1 : 5";
}

// One row of the title table: name becomes the test's suffix, change edits the exam and title is
// the expected text.
struct TitleCase {
    const char *name;
    std::function<void(ExamModel &)> change;
    const char *title;
};

class ExamTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ExamTitle, IsBuiltFromTheExamOrIsTheTextOfWhatStoppedIt) {
    ExamModel exam = makeExam({5, 10, 15});
    GetParam().change(exam);
    // The failing cases expect examTitle to return the error text as the title.
    EXPECT_EQ(examTitle(exam), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Exams, ExamTitle,
    ::testing::Values(
        TitleCase{"ClassWithoutName", [](ExamModel &e) { e.class_list->name.reset(); },
                  "Midterm : Unknown (3 Items - 30 Points) | TIME LIMIT: 60 mins."},
        TitleCase{"NoClassRecord", [](ExamModel &e) { e.class_list.reset(); },
                  "Midterm : Unknown (3 Items - 30 Points) | TIME LIMIT: 60 mins."},
        TitleCase{"NoTerm", [](ExamModel &e) { e.term.reset(); }, "Exception: The exam has no term"},
        TitleCase{"ItemWithoutPoints", [](ExamModel &e) { e.exam_items[1].points.reset(); },
                  "Exception: Question 2 has no points"}),
    [](const auto &info) { return info.param.name; });

TEST_F(ExamFormTest, AnAnswerSurvivesPageChangesAndRebuildsAndTypingAloneSavesNothingWithoutAutosave) {
    open(makeExam());
    QTest::keyClicks(answer(), "line one");
    QTest::keyClick(answer(), Qt::Key_Return);  // a line break, not a page change
    QTest::keyClicks(answer(), "line two");
    EXPECT_EQ(pages()->currentIndex(), 0);

    click(screen, "Question 3");
    EXPECT_EQ(selectedSideEntry(screen), "Question 3");
    EXPECT_EQ(header(currentItem()), "Question #3 (15 Points) : ");
    click(screen, "Question 1");
    // Coming back to the first page shows the text, and the exam's record already holds it, with
    // no Next or save.
    EXPECT_EQ(answer()->toPlainText(), "line one\nline two");
    EXPECT_EQ(screen->exam().exam_items[0].response_log->responses, "line one\nline two");

    // A second page built over the same item shows and changes the screen's own record, so the
    // answer lives in the shared ResponsesLogModel rather than in either widget.
    ExamFormItemWidget rebuilt(screen->exam().exam_items[0], pages(), [] {}, [] {});
    EXPECT_EQ(rebuilt.answerField()->toPlainText(), "line one\nline two");
    rebuilt.answerField()->setPlainText("changed in the rebuilt page");
    EXPECT_EQ(screen->exam().exam_items[0].response_log->responses, "changed in the rebuilt page");

    QCoreApplication::processEvents();  // an added event would start its handler here
    // Editing the text alone started no save while the fixture's autosave lengths are 0.
    EXPECT_EQ(formBloc->saves, 0);
}

TEST_F(ExamFormTest, PreviousStaysOnTheFirstPageAndOtherwiseGoesBackWithoutSaving) {
    open(makeExam());
    // On the first page Previous has nowhere to go.
    click(currentItem(), "Previous");
    EXPECT_EQ(pages()->currentIndex(), 0);

    click(screen, "Question 3");
    // From index 2 back to 1; the side list follows the page.
    click(currentItem(), "Previous");
    EXPECT_EQ(pages()->currentIndex(), 1);
    EXPECT_EQ(header(currentItem()), "Question #2 (10 Points) : ");
    EXPECT_EQ(selectedSideEntry(screen), "Question 2");
    QCoreApplication::processEvents();
    EXPECT_EQ(formBloc->saves, 0);
}

TEST_F(ExamFormTest, NextStoresTheAnswersOfAllPagesThenMovesOn) {
    open(makeExam(), 2024001);
    QTest::keyClicks(answer(), "first");
    click(screen, "Question 3");
    QTest::keyClicks(answer(), "third");
    click(screen, "Question 1");

    // One click saves all three pages at once: one save, three rows.
    click(currentItem(), "Next");
    EXPECT_EQ(pages()->currentIndex(), 1);
    ASSERT_TRUE(waitUntil([this] { return logRows().size() == 3; }));
    const auto rows = logRows();
    EXPECT_EQ(rows[0]["responses"], "first");
    EXPECT_TRUE(rows[1]["responses"].is_null()) << "never typed";
    EXPECT_EQ(rows[2]["responses"], "third");
    // Every row carries the permit number passed to open.
    for (const Json &row : rows) EXPECT_EQ(row["permit_number"], 2024001);
    EXPECT_EQ(formBloc->saves, 1);
}

TEST_F(ExamFormTest, WithoutADeclaredPermitNumberTheRecordsKeepTheirOwn) {
    ExamModel exam = makeExam({5, 5});
    exam.exam_items[0].response_log->permit_number = 77;
    open(exam);
    // open took a copy, but the copy's records are the same shared objects, so these read what the
    // screen left in them: 77 kept, the other still empty.
    EXPECT_EQ(exam.exam_items[0].response_log->permit_number, 77);
    EXPECT_EQ(exam.exam_items[1].response_log->permit_number, std::nullopt);
}

TEST_F(ExamFormTest, CtrlEnterDoesWhatNextDoes) {
    open(makeExam());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    answer()->setFocus();
    QTest::keyClicks(answer(), "done");
    // Control+Return moves to the next page instead of adding a line break.
    QTest::keyClick(answer(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(pages()->currentIndex(), 1);
    EXPECT_EQ(screen->exam().exam_items[0].response_log->responses, "done") << "no line break added";
    EXPECT_TRUE(answer()->hasFocus()) << "the keyboard follows into the next answer";
    ASSERT_TRUE(waitUntil([this] { return formBloc->saves == 1; }));
}

TEST_F(ExamFormTest, TheLastPageAndASingleQuestionOfferSubmitWhichAsksFirst) {
    open(makeExam({4}));
    EXPECT_EQ(buttonTexts(currentItem()), QStringList({"Previous", "Submit"}));
    // Submit on the page only asks; Cancel below stores and sends nothing.
    click(currentItem(), "Submit");
    auto *confirm = topAs<ConfirmSubmitDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(labelTexts(confirm),
              QStringList({"Are you going to submit your response?",
                           "Make sure to have stable internet connection in submitting your response."}));
    EXPECT_EQ(buttonTexts(confirm), QStringList({"Cancel", "Submit"}));
    click(confirm, "Cancel");
    EXPECT_EQ(top(), screen);
    QCoreApplication::processEvents();
    EXPECT_EQ(formBloc->saves + formBloc->submits, 0);
}

TEST_F(ExamFormTest, CloseAppSavesEveryAnswerAndClosesTheWindow) {
    open(makeExam());
    QTest::keyClicks(answer(), "kept");
    // The Close App button is found by object name, not by text.
    QTest::mouseClick(byName<QToolButton>(screen, "Close App"), Qt::LeftButton);
    ASSERT_NE(topAs<ConfirmCloseDialog>(), nullptr);
    click(top(), "Exit");
    EXPECT_FALSE(window->isVisible());
    // The rows may land after the window hides, hence the wait.
    ASSERT_TRUE(waitUntil([this] { return logRows().size() == 3; }));
    EXPECT_EQ(logRows()[0]["responses"], "kept");
}

// One autosave setting: its two lengths in seconds, the typing's pause in milliseconds and whether
// a save must come.
struct AutosaveCase {
    const char *name;
    int idleSeconds;
    int maxSeconds;
    int pauseMs;  // between keystrokes
    bool saves;
};

class Autosave : public ExamFormTest, public ::testing::WithParamInterface<AutosaveCase> {};

// Typing alone stores the answers: once it pauses, and at the latest after the
// longest wait while it goes on without a pause; the first such save marks the
// exam taken. Both lengths at 0 turn it off.
TEST_P(Autosave, StoresTypingWithoutNext) {
    Settings settings;
    settings.autosaveIdleSeconds = GetParam().idleSeconds;
    settings.autosaveMaxSeconds = GetParam().maxSeconds;
    // Replaces the fixture's settings, where both lengths are 0, before the screen is opened.
    Settings::setCurrent(settings);
    open(makeExam());
    QElapsedTimer typing;
    typing.start();
    QString typed;
    // Types until a save starts or 4 seconds pass: with a 2000 ms pause and a 1 s idle wait the
    // first pause saves, while 100 ms keystrokes under a 1 s longest wait save after about ten.
    while (formBloc->saves == 0 && typing.elapsed() < 4000) {
        typed += "x";
        QTest::keyClick(answer(), Qt::Key_X);
        QTest::qWait(GetParam().pauseMs);
    }
    if (!GetParam().saves) {
        EXPECT_EQ(formBloc->saves, 0);
        return;
    }
    // The typing stops only once a save has started: a longest wait that every keystroke
    // restarted would save only after the typing, which never stops in a classroom.
    EXPECT_GT(formBloc->saves, 0) << "no save came while the student was still typing";
    // Waits for that one save to finish before the tables are read.
    ASSERT_TRUE(waitUntil([this] { return formBloc->saves == 1 && formBloc->running == 0; }));
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 3u);
    const std::string stored = rows[0]["responses"];
    EXPECT_FALSE(stored.empty());
    // Typing went on after the save began, so the stored text is a prefix of what was typed.
    EXPECT_TRUE(typed.toStdString().starts_with(stored)) << stored;
    // The save marked the exam taken: its status is 1.
    EXPECT_EQ(progressRow()["exam_status_id"], 1);
    EXPECT_EQ(answer()->toPlainText(), typed) << "the typing went on undisturbed";
}

// The suite prefix Settings and each case's name make the test names.
INSTANTIATE_TEST_SUITE_P(
    Settings, Autosave,
    ::testing::Values(AutosaveCase{"AfterAPause", 1, 0, 2000, true},
                      // A keystroke every 100 ms never leaves the idle wait (an hour) time to run.
                      AutosaveCase{"DuringContinuousTyping", 3600, 1, 100, true},
                      AutosaveCase{"Off", 0, 0, 500, false}),
    [](const auto &info) { return info.param.name; });

// The desktop's close command, on a page without "Next" (the last one), where no
// save moment came after the typing.
TEST_F(ExamFormTest, ClosingTheWindowFromTheDesktopStoresWhatWasTyped) {
    open(makeExam({5, 10}));
    // Next from the first page saves once, leaving the last page with no later save moment.
    click(currentItem(), "Next");
    ASSERT_TRUE(waitUntil([this] { return formBloc->saves == 1 && formBloc->running == 0; }));
    QTest::keyClicks(answer(), "typed on the last page");
    window->close();
    // The close adds exactly the second save.
    ASSERT_TRUE(waitUntil([this] { return formBloc->saves == 2 && formBloc->running == 0; }));
    EXPECT_EQ(formBloc->submits, 0) << "closing submits nothing";
    const auto rows = logRows();
    // Two questions, two rows; the last holds the new text.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]["responses"], "typed on the last page");
}

// Types every character as a key press carrying it, as a keyboard layout with
// these characters would.
void typeCharacters(QWidget *field, const QString &text) {
    for (const QChar c : text) {
        // Key_unknown with the text attached makes the field insert the character from the text
        // alone, with no key code behind it.
        QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// French typography: no-break spaces before « » ? and !, and a line separator,
// stored and sent as typed; Enter and Shift+Enter are line breaks.
TEST_F(ExamFormTest, AnAnswerIsKeptExactlyAsTyped) {
    open(makeExam({5}));
    const QString typed = QString::fromUtf8("« Bonjour\u00A0! » dit-il\u00A0? Non\u202Fmerci\u2028fin");
    typeCharacters(answer(), typed);
    // Return and Shift+Return both become a plain newline in the stored text.
    QTest::keyClick(answer(), Qt::Key_Return);
    QTest::keyClicks(answer(), "deux");
    QTest::keyClick(answer(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(answer(), "trois");
    const std::string expected = (typed + "\ndeux\ntrois").toStdString();
    EXPECT_EQ(screen->getResponses()[0]->responses, expected);
    // Stores directly, without Next, so the row can be compared byte for byte.
    screen->saveResponse();
    ASSERT_TRUE(waitUntil([this] { return logRows().size() == 1; }));
    EXPECT_EQ(logRows()[0]["responses"], expected);

    // Opened again, the field holds the same characters.
    navigator->close(screen);
    ExamModel again = makeExam({5});
    again.exam_items[0].response_log->responses = expected;
    // Reopened with the stored text, the field must give back the same string and extend it.
    open(again);
    EXPECT_EQ(screen->getResponses()[0]->responses, expected);
    answer()->moveCursor(QTextCursor::End);
    QTest::keyClicks(answer(), "!");
    EXPECT_EQ(screen->getResponses()[0]->responses, expected + "!");
}

TEST_F(ExamFormTest, TheKeyboardAloneReachesTheSideListAndThePageButtons) {
    open(makeExam());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto focusOn = [](const QString &text) {
        // Tabs at most 20 times looking for a button with the given text; false if focus never
        // reaches it.
        for (int i = 0; i < 20; ++i) {
            auto *focused = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
            if (focused && focused->text() == text) return true;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return false;
    };
    ASSERT_TRUE(focusOn("Question 2"));
    // Space activates a focused side entry, as a click would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(pages()->currentIndex(), 1);
    ASSERT_TRUE(focusOn("Next"));
    // Return on the focused Next moves on, here from the second page to the third.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(pages()->currentIndex(), 2);
}

class ExamFormSubmission : public ExamFormTest {
protected:
    // A local server each test submits to; its faults and received requests are read by the tests.
    test_support::SchoolServer server;
};

TEST_F(ExamFormSubmission, SubmittingStoresAndSendsEveryAnswerThenCloseEndsTheApplication) {
    open(makeExam({5, 10}), 2024001);
    QTest::keyClicks(answer(), "my answer");
    click(screen, "Submit");
    ConfirmSubmitDialog *confirm = topAs<ConfirmSubmitDialog>();
    ASSERT_NE(confirm, nullptr);
    click(confirm, "Submit");

    auto *submitting = topAs<SubmittingResponseDialog>();
    ASSERT_NE(submitting, nullptr);
    // The submitting dialog is pushed over the confirmation, not in its place.
    EXPECT_EQ(navigator->routeAt(navigator->routeCount() - 2), confirm) << "the confirmation stays beneath";
    ASSERT_TRUE(waitUntil([&] { return labelTexts(submitting).contains("Submitting your response..."); }));
    // The send may take a while, so this wait allows 20 seconds.
    ASSERT_TRUE(waitUntil([&] { return labelTexts(submitting).contains("Submitted"); }, 20000));
    EXPECT_EQ(buttonTexts(submitting), QStringList{"Close"});

    ASSERT_TRUE(waitUntil([this] { return formBloc->running == 0; }));
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["responses"], "my answer");
    // Both status ids become 1 after an accepted submission.
    EXPECT_EQ(progressRow(), (Json{{"exam_status_id", 1}, {"transmission_status_id", 1}}));
    const auto sent = server->submissions();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0]["responses"].size(), 2u);
    EXPECT_EQ(sent[0]["responses"][0]["responses"], "my answer");
    for (const auto &answer : sent[0]["responses"]) EXPECT_EQ(answer["permit_number"], 2024001);

    // The receipt: the SHA-256 of the exact bytes the server received, its first twelve
    // digits on screen, the whole hash in the receipts file and in the server's log.
    std::string body;
    for (const auto &request : server->receivedRequests()) {
        // The last POST received is the submission whose bytes were hashed.
        if (request.method == "POST") body = request.body;
    }
    const std::string sha256 =
        QCryptographicHash::hash(QByteArray::fromStdString(body), QCryptographicHash::Sha256).toHex().toStdString();
    const QString code = QString::fromStdString(sha256.substr(0, 12)).toUpper();
    // First twelve hex digits, upper case, in groups of four: a hash starting 0123456789ab reads
    // 0123-4567-89AB.
    const QString grouped = code.left(4) + "-" + code.mid(4, 4) + "-" + code.mid(8, 4);
    const auto *receipt = submitting->findChild<QLabel *>("receipt");
    ASSERT_NE(receipt, nullptr);
    EXPECT_TRUE(receipt->text().contains("Receipt for Midterm")) << receipt->text().toStdString();
    // Only the first of the two questions was typed in.
    EXPECT_TRUE(receipt->text().contains("1 of 2 questions answered")) << receipt->text().toStdString();
    EXPECT_TRUE(receipt->text().endsWith("Receipt code: " + grouped)) << receipt->text().toStdString();
    EXPECT_EQ(sent[0]["sha256"], sha256);
    const std::string receipts = workdir.path() + "/receipts.jsonl";
    std::ifstream file(receipts);
    std::string line;
    ASSERT_TRUE(std::getline(file, line));
    const Json kept = Json::parse(line);
    EXPECT_EQ(kept["exam_id"], examId);
    EXPECT_EQ(kept["user_id"], userId);
    EXPECT_EQ(kept["answers"], 1);
    EXPECT_EQ(kept["sha256"], sha256);
    EXPECT_FALSE(std::getline(file, line)) << "one line per accepted submission";
    // The receipts file must be readable and writable by its owner alone.
    EXPECT_EQ(std::filesystem::status(receipts).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    click(submitting, "Close");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ExamFormSubmission, AFailedSubmissionShowsItsMessageAndCloseStillEndsTheApplication) {
    server->setFault("//apis/api_exam_responses/add",
                     marevo::demo::EndpointFault::answering({500, "broken", "text/plain"}));
    open(makeExam({5}));
    click(currentItem(), "Submit");
    click(top(), "Submit");
    auto *submitting = topAs<SubmittingResponseDialog>();
    ASSERT_NE(submitting, nullptr);
    const QString message = "Exception: Failed To Submit you answers. Please Check your internet Connection";
    ASSERT_TRUE(waitUntil([&] { return labelTexts(submitting).contains(message); }, 20000));
    // The failed send leaves the transmission status at 0.
    EXPECT_EQ(progressRow()["transmission_status_id"], 0);

    click(submitting, "Close");
    EXPECT_FALSE(window->isVisible());
}

}  // namespace

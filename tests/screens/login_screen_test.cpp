/*
 * Runs the whole application root over a fresh database and checks the login screen. The checks
 * cover the syncing dialog, filling the form from a remembered pair, field validation, the sign-in
 * event and the failure dialog. They also cover moving to the student's class list, the password
 * eye, the remember-me setting and the layout at several widths. The two tapped blocs stand in for
 * the application's auth and class-list blocs and record each event as its handler starts, so
 * tests see what the form sent. start() builds a new MarevoApp and waits for the syncing dialog;
 * startReady() also closes it and waits until the form is usable.
 */
#include "app_style.h"
#include "data/database/database_helper.h"
#include "data/database/remembered_credentials_dao.h"
#include "data/database/student_dao.h"
#include "data/database/user_dao.h"
#include "marevo_app.h"
#include "platform/bcrypt.h"
#include "platform/navigator.h"
#include "platform/settings.h"
#include "screens/class_list/class_list_screen.h"
#include "screens/login/login_screen.h"
#include "support/coroutine_runner.h"
#include "support/temp_key_directory.h"
#include "support/temp_workdir.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/database_syncing_dialog.h"
#include "widgets/widget_finders.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace widget_finders;
using test_support::await;
using test_support::waitUntil;

namespace {

// The real components, with a tap that records each event as its handler starts.
class TappedAuthBloc : public AuthBloc {
public:
    using AuthBloc::AuthBloc;
    // Copies of each sign-in event, in the order their handlers started; empty means the form sent
    // nothing.
    std::vector<LoginEvent> events;

protected:
    // Records before delegating, so an event counts even if its handler later fails. std::get
    // throws std::bad_variant_access for any other alternative, so these tests rely on only
    // LoginEvent reaching this bloc.
    QCoro::Task<> handle(AuthEvent event) override {
        events.push_back(std::get<LoginEvent>(event));
        return AuthBloc::handle(std::move(event));
    }
};

// The same tap for the class-list bloc, recording each fetch with the student id it asks for.
class TappedClassListStudentBloc : public ClassListStudentBloc {
public:
    std::vector<FetchClassListStudentEvent> events;

protected:
    QCoro::Task<> handle(ClassListStudentEvent event) override {
        events.push_back(std::get<FetchClassListStudentEvent>(event));
        return ClassListStudentBloc::handle(std::move(event));
    }
};

// The application root over a fresh database; no synchronisation is started, so
// the syncing dialog finds the ApiBloc in its initial state.
class LoginScreenTest : public ::testing::Test {
protected:
    LoginScreenTest() { AppStyle::apply(*qApp); }
    // The app is deleted first, then pending database writes, such as storing the remembered pair
    // after a sign-in, are awaited. This body runs before any member is destroyed, so workdir
    // still exists while those writes finish.
    ~LoginScreenTest() override {
        app.reset();
        DatabaseHelper::instance().waitForPendingWrites(10000);  // the remembered pair of a sign-in
    }

    void start(QSize size = {1024, 768}) {
        // A fresh ApiBloc is made each time, but the tapped blocs are reused, so their event lists
        // grow across restarts within one test; the new root is built before the old one is
        // deleted.
        app = std::make_unique<MarevoApp>(authBloc, std::make_shared<ApiBloc>(), classListStudentBloc);
        app->resize(size);
        app->show();
        app->activateWindow();
        // Fails unless the syncing dialog is on top of the navigator.
        ASSERT_TRUE(waitUntil([this] { return qobject_cast<DatabaseSyncingDialog *>(navigator()->topRoute()); }));
    }

    // Starts and closes the syncing dialog, once the form has read the remembered pair.
    void startReady(QSize size = {1024, 768}) {
        // The check box appearing is taken as the sign that the form has read the remembered pair.
        // With the remember-me setting off it never appears, so that test uses start() and waits
        // differently.
        start(size);
        QTest::mouseClick(button(navigator()->topRoute(), "Close"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([this] { return navigator()->routeCount() == 1 && rememberMe(); }));
    }

    Navigator *navigator() const { return app->navigator(); }
    QLineEdit *username() const { return byName<QLineEdit>(app.get(), "Username"); }
    QLineEdit *password() const { return byName<QLineEdit>(app.get(), "Password"); }
    QCheckBox *rememberMe() const { return byName<QCheckBox>(app.get(), "Remember me"); }
    // Reads the label named fieldError under the field's parent; a hidden label gives empty text,
    // so no message compares equal to an empty expectation.
    QString messageUnder(QLineEdit *field) const {
        return field->parentWidget()->findChild<QLabel *>("fieldError")->isVisible()
                   ? field->parentWidget()->findChild<QLabel *>("fieldError")->text()
                   : QString();
    }

    // Keys are added to the current contents, so fields must be empty or cleared first.
    void type(const QString &user, const QString &pass) {
        QTest::keyClicks(username(), user);
        QTest::keyClicks(password(), pass);
    }

    // The error dialog of a failed sign-in is on top.
    bool messageDialogShown() const {
        return navigator()->routeCount() == 2 && labelTexts(navigator()->topRoute()).contains("Error");
    }

    test_support::TempWorkdir workdir;
    test_support::TempKeyDirectory keys;
    // The repository is built over the shared database helper, the same one the DAOs in the tests
    // write to.
    std::shared_ptr<TappedAuthBloc> authBloc =
        std::make_shared<TappedAuthBloc>(std::make_shared<AuthRepository>(DatabaseHelper::instance()));
    std::shared_ptr<TappedClassListStudentBloc> classListStudentBloc = std::make_shared<TappedClassListStudentBloc>();
    std::unique_ptr<MarevoApp> app;
};

// Nothing was synchronised, so the dialog reports Failed. After it closes, a resize and repaint
// must not push it again, and keyboard focus lands on the username field once the window is
// active.
TEST_F(LoginScreenTest, TheSyncingDialogOpensOnceOverTheLoginAndClosingItHandsTheKeyboardToTheForm) {
    start();
    ASSERT_EQ(navigator()->routeCount(), 2);
    EXPECT_TRUE(qobject_cast<LoginScreen *>(navigator()->routeAt(0)));
    EXPECT_EQ(labelTexts(navigator()->topRoute()), QStringList{"Failed"}) << "nothing was synchronised";

    QTest::mouseClick(button(navigator()->topRoute(), "Close"), Qt::LeftButton);
    app->resize(900, 700);  // new frames of the login screen open nothing more
    app->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(navigator()->routeCount(), 1);

    ASSERT_TRUE(QTest::qWaitForWindowActive(app.get()));
    QTest::keyClicks(QApplication::focusWidget(), "ann");
    EXPECT_EQ(username()->text(), "ann");
}

// Unreadable stands for a stored row whose username is empty.
enum class Remembered { None, Pair, Unreadable };

class LoginRememberedPair : public LoginScreenTest, public ::testing::WithParamInterface<Remembered> {};

// An unreadable pair leaves the form as if none were remembered, but usable.
TEST_P(LoginRememberedPair, FillsTheFormAndTicksRememberMeOnlyWhenAPairIsRemembered) {
    // The remembered password starts with two spaces and must come back unchanged, so the form
    // does not trim what it fills in.
    const bool remembered = GetParam() == Remembered::Pair;
    if (remembered) await(RememberedCredentialsDao::instance().saveCredentials("ann", "  pass 1"));
    if (GetParam() == Remembered::Unreadable) {
        auto database = await(DatabaseHelper::instance().database());
        // Plain SQL instead of the DAO, so the row holds an empty username that the reader is
        // expected to ignore.
        await(database->execute("INSERT INTO remembered_credentials (username, password) VALUES ('', 'x')"));
    }
    startReady();

    EXPECT_EQ(username()->text(), remembered ? "ann" : "");
    EXPECT_EQ(password()->text(), remembered ? "  pass 1" : "");
    EXPECT_EQ(rememberMe()->isChecked(), remembered);
}

INSTANTIATE_TEST_SUITE_P(Credentials, LoginRememberedPair,
                         ::testing::Values(Remembered::None, Remembered::Pair, Remembered::Unreadable));

// The two entries typed and the message expected under each field, "" meaning none is shown.
struct InvalidEntry {
    const char *username;
    const char *password;
    const char *usernameMessage;
    const char *passwordMessage;
};

class LoginValidation : public LoginScreenTest, public ::testing::WithParamInterface<InvalidEntry> {};

TEST_P(LoginValidation, WrongEntriesShowTheirMessagesAndSendNothing) {
    startReady();
    type(GetParam().username, GetParam().password);

    QTest::mouseClick(button(app.get(), "Sign in"), Qt::LeftButton);
    QCoreApplication::processEvents();  // an added event would start its handler here

    EXPECT_EQ(messageUnder(username()), GetParam().usernameMessage);
    EXPECT_EQ(messageUnder(password()), GetParam().passwordMessage);
    // No invalid case may let a sign-in event through.
    EXPECT_TRUE(authBloc->events.empty());
}

// The length rule counts characters as typed: "  a" is three characters and so too short, though
// not empty.
INSTANTIATE_TEST_SUITE_P(
    Entries, LoginValidation,
    ::testing::Values(InvalidEntry{"", "", "Please enter some text", "Please enter some text"},
                      InvalidEntry{"ann", "", "", "Please enter some text"},
                      InvalidEntry{"ann", "abc", "", "Password must be at least 4 characters"},
                      InvalidEntry{"", "  a", "Please enter some text", "Password must be at least 4 characters"}));

TEST_F(LoginScreenTest, EnterSignsInWithTheTrimmedTextsAndTheRememberChoice) {
    startReady();
    type("  ann ", "   a");  // four characters as typed: valid, and sent as "a"
    // The remember choice is printed to standard output, captured here so it can be checked.
    testing::internal::CaptureStdout();
    // Clicks 12 pixels in from the left at half the height; a fresh database remembers no pair, so
    // this ticks the box.
    QTest::mouseClick(rememberMe(), Qt::LeftButton, {}, QPoint(12, rememberMe()->height() / 2));
    QTest::keyClick(password(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return !authBloc->events.empty(); }));
    // Unticking after the event is recorded checks that the sent value is the one at sending time,
    // and that "false" is printed after "true".
    QTest::mouseClick(rememberMe(), Qt::LeftButton, {}, QPoint(12, rememberMe()->height() / 2));
    const std::string output = testing::internal::GetCapturedStdout();

    // Enter alone signs in once; "  ann " arrives as "ann" and "   a" as "a".
    ASSERT_EQ(authBloc->events.size(), 1u);
    EXPECT_EQ(authBloc->events[0].username, "ann");
    EXPECT_EQ(authBloc->events[0].password, "a");
    EXPECT_TRUE(authBloc->events[0].rememberMe);
    EXPECT_EQ(messageUnder(password()), "");
    EXPECT_NE(output.find("true\n"), std::string::npos) << output;
    EXPECT_GT(output.find("false\n"), output.find("true\n")) << output;
}

// true closes the dialog with OK, false with a click beside it.
class LoginFailure : public LoginScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LoginFailure, OpensAnErrorDialogThatOkOrAClickBesideClosesLeavingTheEntries) {
    startReady();
    type("ann", "wrong pass");
    QTest::mouseClick(button(app.get(), "Sign in"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return navigator()->routeCount() == 2; }));
    QWidget *dialog = navigator()->topRoute();
    EXPECT_EQ(labelTexts(dialog), QStringList({"Error", "Login Failed: Invalid credentials"}));
    EXPECT_EQ(buttonTexts(dialog), QStringList{"OK"});

    if (GetParam()) QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
    else clickBeside(navigator());

    // Either way the dialog pops and both fields keep what was typed.
    EXPECT_EQ(navigator()->routeCount(), 1);
    EXPECT_EQ(username()->text(), "ann");
    EXPECT_EQ(password()->text(), "wrong pass");
}

INSTANTIATE_TEST_SUITE_P(Closing, LoginFailure, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "Ok" : "ClickBeside"; });

TEST_F(LoginScreenTest, ASignInOpensTheStudentsClassListAboveTheLoginAndFetchesItsClasses) {
    // The password is stored as a cost-4 bcrypt hash and the student row links to user 5, so
    // signing in as ann must find student 9.
    UserModel user;
    user.id = 5;
    user.username = "ann";
    user.password = bcrypt::hash("pass 1", 4);
    StudentModel student;
    student.id = 9;
    student.user_id = 5;
    await(UserDao::instance().insertUsers({user}));
    await(StudentDao::instance().insertStudents({student}));
    startReady();

    type("ann", "pass 1");
    QTest::mouseClick(button(app.get(), "Sign in"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<ClassListScreen *>(navigator()->topRoute()); }));

    EXPECT_EQ(static_cast<ClassListScreen *>(navigator()->topRoute())->student().id, 9);
    EXPECT_TRUE(qobject_cast<LoginScreen *>(navigator()->routeAt(0))) << "the login stays beneath";
    // The fetch asks for student 9, the linked student, not user 5.
    ASSERT_TRUE(waitUntil([this] { return !classListStudentBloc->events.empty(); }));
    EXPECT_EQ(classListStudentBloc->events[0].studentId, 9);
}

TEST_F(LoginScreenTest, TheEyeButtonShowsAndHidesThePassword) {
    startReady();
    // The eye button's name follows the mode: "Show password" while the text is hidden, "Hide
    // password" once it is shown.
    auto *show = byName<QToolButton>(app.get(), "Show password");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(password()->echoMode(), QLineEdit::Password);

    QTest::mouseClick(show, Qt::LeftButton);
    EXPECT_EQ(password()->echoMode(), QLineEdit::Normal);
    auto *hide = byName<QToolButton>(app.get(), "Hide password");
    ASSERT_NE(hide, nullptr);

    QTest::mouseClick(hide, Qt::LeftButton);
    EXPECT_EQ(password()->echoMode(), QLineEdit::Password);
}

// The next student at a computer where someone was remembered may see the name,
// never the password: the eye cannot show it, and typing starts a password of their own.
TEST_F(LoginScreenTest, ARememberedPasswordIsNeverShownAndTypingReplacesIt) {
    await(RememberedCredentialsDao::instance().saveCredentials("ann", "Ann-Secret 1"));
    startReady();
    ASSERT_EQ(password()->text(), "Ann-Secret 1");
    auto *eye = byName<QToolButton>(app.get(), "Show password");
    ASSERT_NE(eye, nullptr);
    // The eye stays disabled while the field holds the remembered password, so the click below
    // leaves the echo mode at Password.
    EXPECT_FALSE(eye->isEnabled());
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(password()->echoMode(), QLineEdit::Password);

    password()->setFocus();
    QTest::keyClicks(password(), "Bo");
    EXPECT_EQ(password()->text(), "Bo") << "the first key replaced the remembered password";
    ASSERT_TRUE(eye->isEnabled());
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(password()->echoMode(), QLineEdit::Normal) << "what was typed may be shown";
}

// Three students in turn at one computer: ann and bob each ask to be remembered, then
// someone mistypes ann's password with the box ticked. The form then offers bob's
// name only, his password hidden, and one pair is kept.
TEST_F(LoginScreenTest, TheLastStudentWhoSignedInAndAskedIsTheOneRemembered) {
    // Each student id is the user id plus 10: ann is 5 and 15, bob is 6 and 16; each password is
    // the name followed by " pass".
    for (const auto &[id, name] : {std::pair{5, "ann"}, std::pair{6, "bob"}}) {
        UserModel user;
        user.id = id;
        user.username = name;
        user.password = bcrypt::hash(std::string(name) + " pass", 4);
        StudentModel student;
        student.id = id + 10;
        student.user_id = id;
        await(UserDao::instance().insertUsers({user}));
        await(StudentDao::instance().insertStudents({student}));
    }
    // Each call builds a new app, empties both fields (select all and delete for a password that
    // may be remembered), types, ticks the box only when it is unticked and presses Sign in.
    const auto signInAs = [this](const QString &name, const QString &pass) {
        startReady();
        username()->clear();
        password()->setFocus();
        QTest::keyClick(password(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(password(), Qt::Key_Delete);
        type(name, pass);
        if (!rememberMe()->isChecked()) {
            QTest::mouseClick(rememberMe(), Qt::LeftButton, {}, QPoint(12, rememberMe()->height() / 2));
        }
        QTest::mouseClick(button(app.get(), "Sign in"), Qt::LeftButton);
    };
    // Reads the stored pair straight from the DAO; gives "" when none is stored.
    const auto rememberedName = [] {
        const auto pair = await(RememberedCredentialsDao::instance().getCredentials());
        return pair ? pair->at("username") : std::string();
    };

    signInAs("ann", "ann pass");
    ASSERT_TRUE(waitUntil([&] { return rememberedName() == "ann"; }));
    signInAs("bob", "bob pass");
    ASSERT_TRUE(waitUntil([&] { return rememberedName() == "bob"; }));
    // The third attempt has the box ticked but fails; waiting for its dialog and the pending
    // writes makes sure anything it could store has landed before the form is read again.
    signInAs("ann", "not ann's");
    ASSERT_TRUE(waitUntil([this] { return messageDialogShown(); }));
    DatabaseHelper::instance().waitForPendingWrites(5000);

    startReady();
    EXPECT_EQ(username()->text(), "bob");
    EXPECT_EQ(password()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(byName<QToolButton>(app.get(), "Show password")->isEnabled());
    EXPECT_TRUE(rememberMe()->isChecked());
    auto database = await(DatabaseHelper::instance().database());
    // Exactly one row remains, so each save replaced the previous pair rather than adding one.
    EXPECT_EQ(await(database->query("SELECT id FROM remembered_credentials")).size(), 1u);
}

// A lab computer's setting: nobody is remembered, and a pair kept from before goes.
TEST_F(LoginScreenTest, WithRememberMeOffTheBoxIsGoneAndAKeptPairIsForgotten) {
    await(RememberedCredentialsDao::instance().saveCredentials("ann", "Ann-Secret 1"));
    Settings lab;
    lab.rememberMe = false;
    Settings::setCurrent(lab);
    // start() instead of startReady(), since the check box never appears with the setting off.
    start();
    QTest::mouseClick(button(navigator()->topRoute(), "Close"), Qt::LeftButton);
    auto database = await(DatabaseHelper::instance().database());
    // The pair stored before the app started is expected to be deleted once the form loads.
    EXPECT_TRUE(waitUntil([&] { return await(database->query("SELECT id FROM remembered_credentials")).empty(); }));
    // The progress indicator vanishing stands in for the check box as the sign that the form is
    // loaded.
    EXPECT_TRUE(waitUntil([this] { return !app->findChild<CircularProgressIndicator *>(); })) << "the form is ready";
    EXPECT_EQ(rememberMe(), nullptr);
    EXPECT_EQ(username()->text(), "");
    EXPECT_EQ(password()->text(), "");

    type("ann", "Ann-Secret 1");
    QTest::mouseClick(button(app.get(), "Sign in"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !authBloc->events.empty(); }));
    // With no box to tick, the event carries rememberMe false.
    EXPECT_FALSE(authBloc->events[0].rememberMe);
    // Resets the global settings so the next test does not start with remember-me off.
    Settings::setCurrent(std::string("the settings have not been read"));
}

// Expected logo side and welcome font pixel size for a window width.
struct WidthCase {
    int windowWidth;
    int logoSide;
    int welcomePixelSize;
};

class LoginWidth : public LoginScreenTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(LoginWidth, ANarrowWindowShowsTheSmallLogoAndWelcome) {
    // The height stays 700; only the width varies.
    startReady({GetParam().windowWidth, 700});
    const QLabel *logo = byName<QLabel>(app.get(), "Marevo logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(GetParam().logoSide, GetParam().logoSide));
    const QLabel *welcome = nullptr;
    for (const QLabel *label : app->findChildren<QLabel *>()) {
        if (label->text() == "Welcome to Marevo!") welcome = label;
    }
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->font().pixelSize(), GetParam().welcomePixelSize);
    // The image comes from a worker, drawn for the label's size.
    const auto drawnForItsSize = [logo] {
        // deviceIndependentSize divides by the pixmap's device pixel ratio, so a pixmap drawn at
        // ratio 2 for a 100-pixel label still compares equal.
        return !logo->pixmap().isNull() && logo->pixmap().deviceIndependentSize().toSize() == logo->size();
    };
    EXPECT_TRUE(waitUntil(drawnForItsSize));

    // Crosses the 600 boundary the other way: narrow cases grow to 1024 and wide ones shrink to
    // 500, so the logo must resize and be drawn again.
    app->resize(GetParam().windowWidth < 600 ? 1024 : 500, 700);  // follows the window as it changes
    EXPECT_NE(logo->size(), QSize(GetParam().logoSide, GetParam().logoSide));
    EXPECT_TRUE(waitUntil(drawnForItsSize));
}

// 599 and 600 sit on either side of the boundary: below 600 the logo is 100 square and the welcome
// 24 pixels, from 600 up 200 and 28.
INSTANTIATE_TEST_SUITE_P(Widths, LoginWidth, ::testing::Values(WidthCase{500, 100, 24}, WidthCase{599, 100, 24},
                                                              WidthCase{600, 200, 28}, WidthCase{1024, 200, 28}));

}  // namespace

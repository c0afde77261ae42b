#include "screens/login/components/form_content.h"

#include "app_style.h"
#include "data/database/remembered_credentials_dao.h"
#include "marevo_app.h"
#include "platform/diagnostics.h"
#include "platform/navigator.h"
#include "platform/settings.h"
#include "screens/class_list/class_list_screen.h"
#include "screens/login/components/password_field.h"
#include "screens/login/components/remember_me_checkbox.h"
#include "screens/login/components/username_field.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/message_dialog.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

FormContent::FormContent(QWidget *parent)
    : QWidget(parent),
      usernameField_(new UsernameField(this)),
      passwordField_(new PasswordField(this)),
      column_(new QVBoxLayout(this)),
      loadingIndicator_(new CircularProgressIndicator(36, this)),
      signInButton_(new QPushButton("Sign in", this)) {
    setObjectName("formContent");
    setMaximumWidth(maximumFormWidth);
    setFocusProxy(usernameField_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(16);
    column_->addStretch(1);
    column_->addWidget(usernameField_);
    column_->addWidget(passwordField_);
    column_->addWidget(loadingIndicator_, 0, Qt::AlignHCenter);

    signInButton_->setObjectName("signInButton");
    signInButton_->setAccessibleName("Sign in");
    AppStyle::setRole(signInButton_, "raised");
    signInButton_->setCursor(Qt::PointingHandCursor);
    signInButton_->setAutoDefault(true);  // Enter on the focused button signs in
    connect(signInButton_, &QPushButton::clicked, this, &FormContent::signIn);
    column_->addWidget(signInButton_);
    column_->addStretch(1);

    loadRememberedCredentials();  // not awaited: the form is usable meanwhile
}

// The components live in the application root, which holds this form only once
// its page has been opened.
void FormContent::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (listening_) return;
    if (const MarevoApp *app = MarevoApp::of(this)) {
        listening_ = true;
        app->authBloc->listen(this, [this](const AuthState &state) { onAuthState(state); });
    }
}

QCoro::Task<> FormContent::loadRememberedCredentials() {
    QPointer<FormContent> self(this);
    if (!Settings::currentOrDefaults().rememberMe) {
        // A lab computer remembers nobody: the box is not offered, and a pair kept
        // from before the school turned it off is forgotten.
        try {
            co_await RememberedCredentialsDao::instance().clearCredentials();
            printDiagnostic("cleared");
        } catch (const std::exception &e) {
            printDiagnostic(std::string("Clearing the remembered credentials failed: ") + e.what());
        }
        if (self) removeLoadingIndicator();
        co_return;
    }
    std::optional<std::map<std::string, std::string>> credentials;
    try {
        credentials = co_await RememberedCredentialsDao::instance().getCredentials();
    } catch (const std::exception &e) {
        // Our choice when the pair cannot be read: the form becomes usable as if
        // none were remembered (fields empty, box unticked) rather than waiting
        // for ever behind the progress indicator.
        printDiagnostic(std::string("Reading the remembered credentials failed: ") + e.what());
    }
    if (!self) co_return;
    // A student who began typing while the pair was read keeps what they typed.
    if (credentials && usernameField_->text().isEmpty() && passwordField_->text().isEmpty()) {
        rememberMe_ = true;
        const auto text = [&credentials](const char *key) {
            const auto found = credentials->find(key);
            return found == credentials->end() ? QString() : QString::fromStdString(found->second);
        };
        usernameField_->setText(text("username"));
        passwordField_->setRememberedText(text("password"));
    }
    showRememberMe();
}

void FormContent::removeLoadingIndicator() {
    column_->removeWidget(loadingIndicator_);
    loadingIndicator_->deleteLater();
    loadingIndicator_ = nullptr;
}

void FormContent::showRememberMe() {
    auto *checkbox = new RememberMeCheckbox(rememberMe_, [this](bool checked) {
        rememberMe_ = checked;
        printDiagnostic(checked ? "true" : "false");
    }, this);
    column_->insertWidget(column_->indexOf(loadingIndicator_), checkbox, 0, Qt::AlignLeft);
    removeLoadingIndicator();
    // Keep the keyboard order of the form: fields, box, button. The box, made
    // last, already follows the fields; the button moves after it.
    setTabOrder(checkbox, signInButton_);
}

// Enter in a field or on "Remember me" signs in; the buttons take their own
// Enter (the sign-in button signs in, the eye button shows the password).
void FormContent::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        signIn();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FormContent::signIn() {
    // Both fields are checked so that both messages show at once.
    const bool usernameValid = usernameField_->validate();
    const bool passwordValid = passwordField_->validate();
    if (!usernameValid || !passwordValid) return;
    if (const MarevoApp *app = MarevoApp::of(this)) {
        app->authBloc->add(LoginEvent{usernameField_->text().trimmed().toStdString(),
                                      passwordField_->text().trimmed().toStdString(), rememberMe_});
    }
}

void FormContent::onAuthState(const AuthState &state) {
    if (const auto *loggedIn = std::get_if<AuthLoggedInState>(&state)) {
        const MarevoApp *app = MarevoApp::of(this);
        auto *navigator = Navigator::of(this);
        if (!app || !navigator || !loggedIn->user.student) return;  // a signed-in user always has a student
        app->classListStudentBloc->add(FetchClassListStudentEvent{loggedIn->user.student->id});
        navigator->push(new ClassListScreen(*loggedIn->user.student));
    } else if (const auto *error = std::get_if<AuthErrorState>(&state)) {
        showMessageDialog(this, "Error", "Login Failed: " + QString::fromStdString(error->message));
    }
}

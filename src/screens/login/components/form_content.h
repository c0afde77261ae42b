#pragma once

#include "blocs/auth/auth_state.h"

#include <QCoroTask>
#include <QWidget>

class PasswordField;
class QPushButton;
class QVBoxLayout;
class RememberMeCheckbox;
class UsernameField;

// The sign-in form: username, password, "Remember me" (once the remembered
// credentials have been read, where the computer allows remembering) and "Sign in".
// It signs in through the AuthBloc and answers its states: the class list on
// success, an error dialog otherwise.
class FormContent : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumFormWidth = 300;

    explicit FormContent(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCoro::Task<> loadRememberedCredentials();
    void showRememberMe();
    void removeLoadingIndicator();
    void signIn();
    void onAuthState(const AuthState &state);

    bool rememberMe_ = false;
    bool listening_ = false;
    UsernameField *usernameField_;
    PasswordField *passwordField_;
    QVBoxLayout *column_;
    QWidget *loadingIndicator_;
    QPushButton *signInButton_;
};

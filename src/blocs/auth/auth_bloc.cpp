#include "blocs/auth/auth_bloc.h"

#include "platform/diagnostics.h"
#include "platform/exception.h"

namespace {

// Runs alongside the sign-in and is never awaited, so it reports its own failure.
// The message names no credential.
QCoro::Task<> rememberOrForget(RememberedCredentialsDao &dao, bool remember, std::string username,
                               std::string password) {
    try {
        if (remember) {
            co_await dao.saveCredentials(std::move(username), std::move(password));
        } else {
            co_await dao.clearCredentials();
        }
    } catch (const std::exception &e) {
        printDiagnostic(std::string(remember ? "Saving" : "Clearing") + " the remembered credentials failed: " +
                        errorText(e));
    }
}

}  // namespace

AuthBloc::AuthBloc(std::shared_ptr<AuthRepository> authRepository)
    : Bloc(AuthInitialState{}),
      authRepository_(std::move(authRepository)),
      rememberedCredentialsDao_(RememberedCredentialsDao::instance()) {}

QCoro::Task<> AuthBloc::handle(AuthEvent event) {
    const LoginEvent &login = std::get<LoginEvent>(event);  // the only event
    // Started, not awaited. A sign-in without "Remember me" forgets the pair whatever
    // its outcome; only one that succeeded is remembered, so a mistyped password never
    // replaces the pair of the student who last signed in.
    if (!login.rememberMe) {
        rememberOrForget(rememberedCredentialsDao_, false, {}, {});
        printDiagnostic("cleared");
    }
    try {
        std::optional<UserModel> user = co_await authRepository_->loginUser(login.username, login.password);
        if (user) {
            if (login.rememberMe) {
                rememberOrForget(rememberedCredentialsDao_, true, login.username, login.password);
                printDiagnostic("saved");
            }
            emit(AuthLoggedInState{std::move(*user)});
        } else {
            emit(AuthErrorState{"Invalid credentials"});
        }
    } catch (const std::exception &e) {
        emit(AuthErrorState{"Login failed: " + errorText(e)});
    }
}

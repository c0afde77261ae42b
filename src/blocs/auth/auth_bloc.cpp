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
    // Started, not awaited: the pair is remembered or forgotten whatever the outcome.
    rememberOrForget(rememberedCredentialsDao_, login.rememberMe, login.username, login.password);
    printDiagnostic(login.rememberMe ? "saved" : "cleared");
    try {
        std::optional<UserModel> user = co_await authRepository_->loginUser(login.username, login.password);
        if (user) {
            emit(AuthLoggedInState{std::move(*user)});
        } else {
            emit(AuthErrorState{"Invalid credentials"});
        }
    } catch (const std::exception &e) {
        emit(AuthErrorState{"Login failed: " + errorText(e)});
    }
}

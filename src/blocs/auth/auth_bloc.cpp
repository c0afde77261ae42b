#include "blocs/auth/auth_bloc.h"

AuthBloc::AuthBloc(std::shared_ptr<AuthRepository> authRepository)
    : Bloc(AuthInitialState{}), authRepository_(std::move(authRepository)) {}

QCoro::Task<> AuthBloc::handle(AuthEvent) { co_return; }

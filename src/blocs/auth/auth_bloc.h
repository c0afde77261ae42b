#pragma once

#include "blocs/auth/auth_event.h"
#include "blocs/auth/auth_state.h"
#include "data/repositories/auth_repository.h"
#include "platform/bloc.h"

// Signs a student in against the local user table.
class AuthBloc : public Bloc<AuthEvent, AuthState> {
public:
    explicit AuthBloc(std::shared_ptr<AuthRepository> authRepository);

protected:
    QCoro::Task<> handle(AuthEvent event) override;

private:
    std::shared_ptr<AuthRepository> authRepository_;
};

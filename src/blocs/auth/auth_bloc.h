#pragma once

#include "blocs/auth/auth_event.h"
#include "blocs/auth/auth_state.h"
#include "data/database/remembered_credentials_dao.h"
#include "data/repositories/auth_repository.h"
#include "platform/bloc.h"

// Signs a student in against the local user table. A successful sign-in that asked
// for it becomes the one remembered pair; a sign-in that did not ask forgets it.
class AuthBloc : public Bloc<AuthEvent, AuthState> {
public:
    explicit AuthBloc(std::shared_ptr<AuthRepository> authRepository);

protected:
    QCoro::Task<> handle(AuthEvent event) override;

private:
    std::shared_ptr<AuthRepository> authRepository_;
    RememberedCredentialsDao &rememberedCredentialsDao_;
};

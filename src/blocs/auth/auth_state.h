/*
 * The sign-in states: none yet, signed in with a user, or failed with a message.
 */
#pragma once

#include "data/models/user_model.h"

#include <string>
#include <variant>

struct AuthInitialState {};
struct AuthLoggedInState {
    UserModel user;  // with its student filled
};
struct AuthErrorState {
    std::string message;
};

using AuthState = std::variant<AuthInitialState, AuthLoggedInState, AuthErrorState>;

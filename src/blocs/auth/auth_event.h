#pragma once

#include <string>
#include <variant>

// A sign-in request; the texts are already trimmed by the form.
struct LoginEvent {
    std::string username;
    std::string password;
    bool rememberMe = false;
};

using AuthEvent = std::variant<LoginEvent>;

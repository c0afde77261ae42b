#pragma once

#include <string>
#include <variant>

struct ApiInitialState {};
struct SyncingApiToLocalState {};
struct SyncedApiToLocalState {};
struct SyncApiToLocalFailedState {
    std::string message;
};

using ApiState = std::variant<ApiInitialState, SyncingApiToLocalState, SyncedApiToLocalState, SyncApiToLocalFailedState>;

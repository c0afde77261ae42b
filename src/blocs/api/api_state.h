#pragma once

#include <string>
#include <variant>

struct ApiInitialState {};
// A synchronisation is running: `step` of `totalSteps` (0 while checking the
// connection), and during the exams step how many new passwords are hashed.
struct SyncingApiToLocalState {
    static constexpr int totalSteps = 9;
    int step = 0;
    int passwordsHashed = 0;
    int passwordsToHash = 0;
};
struct SyncedApiToLocalState {};
struct SyncApiToLocalFailedState {
    std::string message;
};

using ApiState = std::variant<ApiInitialState, SyncingApiToLocalState, SyncedApiToLocalState, SyncApiToLocalFailedState>;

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
// The tables are copied; the submissions the server had not accepted were sent again
// right after: how many arrived and how many still wait.
struct SyncedApiToLocalState {
    int submissionsDelivered = 0;
    int submissionsWaiting = 0;
};
struct SyncApiToLocalFailedState {
    std::string message;
};

using ApiState = std::variant<ApiInitialState, SyncingApiToLocalState, SyncedApiToLocalState, SyncApiToLocalFailedState>;

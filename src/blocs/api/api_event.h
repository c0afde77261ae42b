#pragma once

#include <variant>

// The one synchronisation request of a run, added at start.
struct SyncApiToLocalEvent {};

using ApiEvent = std::variant<SyncApiToLocalEvent>;

#pragma once

#include <QCoroTask>

#include <optional>
#include <string>

// Whether `entry`, exactly as typed, opens a password stored as a bcrypt hash. A stored
// value that is not a hash matches only itself; an absent one matches nothing. The
// bcrypt check runs off the calling thread. Never raises: a stored value that cannot be
// checked admits no one (the reason goes to the diagnostic output).
QCoro::Task<bool> matchesStoredPassword(std::string entry, std::optional<std::string> stored);

#pragma once

#include <optional>

// The options Marevo answers without opening its window: --help, --version and
// --check. Their exit status when the first argument is one of them;
// std::nullopt to start the app (the rest of the arguments go to Qt as before).
std::optional<int> answerCommandLine(int argc, char *argv[]);

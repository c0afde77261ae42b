#pragma once

#include <string_view>

// Writes one line to standard output. Never pass a password, an API key or a
// remembered credential: these lines end up in terminals and service logs.
void printDiagnostic(std::string_view line);

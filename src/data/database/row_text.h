#pragma once

#include "platform/json.h"

#include <string>
#include <string_view>

// The text of `column` in a database row. Throws Exception when the value is missing,
// not text or empty; the message names the column only, never the value, since the
// columns read this way hold secrets.
std::string nonEmptyText(const Json &row, std::string_view column);

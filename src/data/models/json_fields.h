#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json.h"

// Field conversions shared by every record model. The same readers serve a
// decoded server object and a database row, so integers are accepted either as
// JSON numbers or as numeric text.
namespace json_fields {

// A value's integer reading: a JSON integer within 64 bits, or text holding a
// decimal integer with an optional sign (no spaces, no fraction) that fits in
// 64 bits. Anything else (a fraction, 12.0, a boolean, a list, an object, a
// word) has no reading.
std::optional<std::int64_t> parseInteger(const Json &value);

// Optional integer: missing, null or unreadable gives absent; never fails.
std::optional<std::int64_t> optionalInteger(const Json &object, std::string_view key);

// Required integer: missing, null or unreadable throws FormatError naming the key.
std::int64_t requiredInteger(const Json &object, std::string_view key);

// Optional text: text is taken unchanged, missing or null gives absent; any
// other kind of value throws TypeError naming the key and the kind.
std::optional<std::string> optionalText(const Json &object, std::string_view key);

// Integer that falls back to 0 when missing, null or unreadable.
std::int64_t integerOrZero(const Json &object, std::string_view key);

// Optional strict integer: missing or null gives absent; any other value must
// read as an integer, otherwise FormatError naming the key.
std::optional<std::int64_t> optionalStrictInteger(const Json &object, std::string_view key);

// The stored form of an optional field: its value, or null when absent, so the
// key is always written.
template <class T>
Json jsonValue(const std::optional<T> &value) {
    return value ? Json(*value) : Json(nullptr);
}

} // namespace json_fields

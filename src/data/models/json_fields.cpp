#include "data/models/json_fields.h"

#include <charconv>
#include <limits>

#include "platform/exception.h"

namespace json_fields {
namespace {

std::string quoted(std::string_view key) { return "'" + std::string(key) + "'"; }

// The offending value, shortened: a server may send megabytes where a number belongs.
// Written as ASCII so that the cut never splits a character.
std::string shown(const Json &value) {
    constexpr std::size_t maxShown = 40;
    std::string text = value.dump(-1, ' ', true, Json::error_handler_t::replace);
    if (text.size() > maxShown) text.replace(maxShown, std::string::npos, "...");
    return text;
}

// The field's value, or nullptr when the key is missing. Reading fields from
// anything but an object is a caller's type mistake, reported as such.
const Json *lookup(const Json &object, std::string_view key) {
    if (!object.is_object())
        throw TypeError("expected an object with key " + quoted(key) + ", got " + object.type_name());
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<std::int64_t> parseDecimal(std::string_view text) {
    // from_chars takes a leading '-' but not '+'; a '+' must be followed by a digit.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    }
    std::int64_t result = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, result, 10);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return result;
}

std::int64_t strictInteger(const Json *value, std::string_view key) {
    if (value == nullptr) throw FormatError(quoted(key) + " is missing");
    if (value->is_null()) throw FormatError(quoted(key) + " is null");
    if (const auto parsed = parseInteger(*value)) return *parsed;
    throw FormatError(quoted(key) + " is not an integer: " + shown(*value));
}

} // namespace

std::optional<std::int64_t> parseInteger(const Json &value) {
    if (value.is_number_unsigned()) {
        // Positive numbers decode as unsigned; only those within int64 read.
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_string()) return parseDecimal(value.get_ref<const std::string &>());
    return std::nullopt;
}

std::optional<std::int64_t> optionalInteger(const Json &object, std::string_view key) {
    const Json *value = lookup(object, key);
    return value ? parseInteger(*value) : std::nullopt;
}

std::int64_t requiredInteger(const Json &object, std::string_view key) {
    return strictInteger(lookup(object, key), key);
}

std::optional<std::string> optionalText(const Json &object, std::string_view key) {
    const Json *value = lookup(object, key);
    if (value == nullptr || value->is_null()) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    throw TypeError(quoted(key) + " must be text or null, got " + value->type_name());
}

std::int64_t integerOrZero(const Json &object, std::string_view key) {
    return optionalInteger(object, key).value_or(0);
}

std::optional<std::int64_t> optionalStrictInteger(const Json &object, std::string_view key) {
    const Json *value = lookup(object, key);
    if (value == nullptr || value->is_null()) return std::nullopt;
    return strictInteger(value, key);
}

} // namespace json_fields

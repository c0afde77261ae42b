#include "data/api/table_body_parser.h"

#include "platform/exception.h"

#include <simdjson.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace table_body_parser {
namespace {

// Bodies nested deeper than any table could be are refused before they cost memory.
constexpr int maxNestingDepth = 64;

// Records are flat; the quick parser leaves anything nested deeper than this to the
// full parser, which alone decides where too deep begins.
constexpr std::size_t quickMaxDepth = 16;

Json objectOf(simdjson::dom::object object);

// The value the full parser would make of the same text. It reads a number without a
// sign as unsigned, so the quick parser's non-negative int64 becomes unsigned too.
Json valueOf(simdjson::dom::element element) {
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::ARRAY: {
        Json list = Json::array();
        for (const simdjson::dom::element item : simdjson::dom::array(element)) list.push_back(valueOf(item));
        return list;
    }
    case Type::OBJECT:
        return objectOf(simdjson::dom::object(element));
    case Type::INT64: {
        const std::int64_t number = element;
        return number >= 0 ? Json(static_cast<std::uint64_t>(number)) : Json(number);
    }
    case Type::UINT64:
        return Json(static_cast<std::uint64_t>(element));
    case Type::DOUBLE:
        return Json(static_cast<double>(element));
    case Type::STRING:
        return Json(std::string(std::string_view(element)));
    case Type::BOOL:
        return Json(static_cast<bool>(element));
    case Type::NULL_VALUE:
        return Json(nullptr);
    }
    return Json(nullptr);
}

Json objectOf(simdjson::dom::object object) {
    Json result = Json::object();
    result.get_ref<Json::object_t &>().reserve(object.size());
    // A repeated key keeps its first place and takes its last value, as in the full parser.
    for (const auto [key, value] : object) result[std::string(key)] = valueOf(value);
    return result;
}

// Reads `record` into `into`, reusing the previous record's keys and texts when the keys
// come in the same order, as they do in every record of a table: a large table is then
// read with few allocations.
void readRecord(simdjson::dom::object record, Json &into) {
    if (into.is_object()) {
        auto &fields = into.get_ref<Json::object_t &>();
        auto field = fields.begin();
        bool sameKeys = true;
        for (const auto [key, value] : record) {
            if (field == fields.end() || field->first != key) {
                sameKeys = false;
                break;
            }
            if (field->second.is_string() && value.is_string()) {
                field->second.get_ref<std::string &>().assign(std::string_view(value));
            } else {
                field->second = valueOf(value);
            }
            ++field;
        }
        if (sameKeys && field == fields.end()) return;
    }
    into = objectOf(record);
}

// The parser's reason and position, without its echo of the text it read last: that
// may be a question of an exam, shown to a student, or megabytes of a broken body.
std::string parseFailure(const Json::parse_error &e) {
    std::string text = e.what();
    if (const auto idEnd = text.find("] "); text.starts_with("[json.exception.") && idEnd != std::string::npos) {
        text.erase(0, idEnd + 2);
    }
    if (const auto echo = text.find("; last read: '"); echo != std::string::npos) {
        const auto expected = text.rfind("'; expected ");
        text = text.substr(0, echo) + (expected != std::string::npos && expected > echo ? text.substr(expected + 1) : "");
    }
    return text;
}

// A run of consecutive records of the body, about `sliceBytes` long: the quick parser
// reads one run at a time, so its tree never holds more than one.
struct Slice {
    std::size_t begin;    // the first record's '{'
    std::size_t end;      // just after the last record's '}'
    std::size_t records;
};

constexpr std::size_t sliceBytes = 1 << 20;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Splits a list of objects into slices of whole records, by a walk that follows only
// strings and brackets; std::nullopt for anything else at the top level (a byte-order
// mark, a value that is not an object, text after the list). What the walk passes over
// inside a record, the parser checks when it reads the slice.
std::optional<std::vector<Slice>> slicesOf(std::string_view text) {
    std::size_t at = 0;
    const auto skipSpace = [&] {
        while (at < text.size() && isSpace(text[at])) ++at;
    };
    skipSpace();
    if (at == text.size() || text[at] != '[') return std::nullopt;
    ++at;
    skipSpace();
    std::vector<Slice> slices;
    if (at < text.size() && text[at] == ']') {
        ++at;
    } else {
        for (;;) {
            if (at == text.size() || text[at] != '{') return std::nullopt;
            const std::size_t begin = at;
            int depth = 0;
            bool inString = false;
            for (; at < text.size(); ++at) {
                const char c = text[at];
                if (inString) {
                    if (c == '\\') ++at;
                    else if (c == '"') inString = false;
                } else if (c == '"') {
                    inString = true;
                } else if (c == '{' || c == '[') {
                    ++depth;
                } else if ((c == '}' || c == ']') && --depth == 0) {
                    break;
                }
            }
            if (at >= text.size()) return std::nullopt;
            ++at;
            if (slices.empty() || slices.back().end - slices.back().begin >= sliceBytes) {
                slices.push_back({begin, at, 0});
            }
            slices.back().end = at;
            ++slices.back().records;
            skipSpace();
            if (at < text.size() && text[at] == ',') {
                ++at;
                skipSpace();
                continue;
            }
            if (at < text.size() && text[at] == ']') {
                ++at;
                break;
            }
            return std::nullopt;
        }
    }
    skipSpace();
    if (at != text.size()) return std::nullopt;
    return slices;
}

}  // namespace

bool forEachObjectQuickly(const QByteArray &text, const std::function<void(std::size_t)> &start,
                          const std::function<void(Json &)> &take) {
    const std::optional<std::vector<Slice>> slices = slicesOf(std::string_view(text.constData(), text.size()));
    if (!slices) return false;
    simdjson::dom::parser parser;
    std::string sliceText;
    Json object;
    bool started = false;
    for (const Slice &slice : *slices) {
        // The slice's records, as a list of their own, with the room the parser reads past the end.
        sliceText.assign(1, '[');
        sliceText.append(text.constData() + slice.begin, slice.end - slice.begin);
        sliceText.push_back(']');
        sliceText.reserve(sliceText.size() + simdjson::SIMDJSON_PADDING);
        simdjson::dom::array records;
        if (parser.allocate(sliceText.size(), quickMaxDepth) != simdjson::SUCCESS ||
            parser.parse(sliceText.data(), sliceText.size(), false).get_array().get(records) != simdjson::SUCCESS) {
            return false;
        }
        if (!started) {
            std::size_t count = 0;
            for (const Slice &each : *slices) count += each.records;
            if (start) start(count);
            started = true;
        }
        for (const simdjson::dom::element record : records) {
            readRecord(simdjson::dom::object(record), object);
            take(object);
        }
    }
    if (!started && start) start(0);
    return true;
}

void forEachObjectFully(const QByteArray &text, const std::function<void(Json &)> &take) {
    bool rootIsArray = false;
    std::string firstNonRecord;  // the kind of the first element that is not a record
    std::exception_ptr firstFailure;
    Json parsed;
    try {
        parsed = Json::parse(text.cbegin(), text.cend(), [&](int depth, Json::parse_event_t event, Json &value) {
            if (depth > maxNestingDepth) throw FormatError("the body is nested too deeply");
            if (depth == 0 && event == Json::parse_event_t::array_start) rootIsArray = true;
            if (!rootIsArray || depth != 1) return true;
            // An element of the list is complete: handed over, then dropped from the tree.
            switch (event) {
            case Json::parse_event_t::object_end:
                if (firstNonRecord.empty() && !firstFailure) {
                    try {
                        take(value);
                    } catch (...) {
                        firstFailure = std::current_exception();
                    }
                }
                return false;
            case Json::parse_event_t::array_end:
            case Json::parse_event_t::value:
                if (firstNonRecord.empty()) firstNonRecord = value.type_name();
                return false;
            default:
                return true;
            }
        });
    } catch (const Json::parse_error &e) {
        throw FormatError(parseFailure(e));
    } catch (const Json::out_of_range &) {
        // A number beyond a double's range (1e400): named without its digits, which may be many.
        throw FormatError("number overflow while parsing a value");
    }
    if (!parsed.is_array()) throw TypeError(std::string("expected a list of records, got ") + parsed.type_name());
    if (!firstNonRecord.empty()) throw TypeError("expected a record, got " + firstNonRecord);
    if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace table_body_parser

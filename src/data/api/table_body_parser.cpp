#include "data/api/table_body_parser.h"

#include "platform/exception.h"

#include <simdjson.h>

#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace

bool forEachObjectQuickly(QByteArray &text, const std::function<void(std::size_t)> &expect,
                          const std::function<void(Json &)> &take) {
    const auto size = static_cast<std::size_t>(text.size());
    simdjson::dom::parser parser;
    if (parser.allocate(size, quickMaxDepth) != simdjson::SUCCESS) return false;
    // The parser reads a little past the end; a body received with room for that is read
    // where it lies, any other is copied first.
    const bool padded = static_cast<std::size_t>(text.capacity() - text.size()) >= simdjson::SIMDJSON_PADDING;
    simdjson::dom::array records;
    if (parser.parse(text.constData(), size, !padded).get_array().get(records) != simdjson::SUCCESS) return false;
    for (const simdjson::dom::element record : records) {
        if (!record.is_object()) return false;
    }
    // The tree holds its own copy of every text.
    text = QByteArray();
    if (expect) expect(records.size());
    Json object;
    for (const simdjson::dom::element record : records) {
        readRecord(simdjson::dom::object(record), object);
        take(object);
    }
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

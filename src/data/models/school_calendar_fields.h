#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/models/audit_fields.h"
#include "data/models/json_fields.h"
#include "platform/json.h"

// The fields and conversions that school years and school periods share. Each
// model derives from this with itself as `Model`, so fromJson returns that
// model and the two stay distinct types.
template <class Model>
struct SchoolCalendarFields : AuditFields {
    std::int64_t id = 0;
    std::optional<std::string> code;
    std::optional<std::string> name;
    std::optional<std::int64_t> is_active;

    static Model fromJson(const Json &json) {
        using namespace json_fields;
        Model m;
        m.id = requiredInteger(json, "id");
        m.code = optionalText(json, "code");
        m.name = optionalText(json, "name");
        m.is_active = optionalInteger(json, "is_active");
        m.readAudit(json);
        return m;
    }

    Json toJson() const {
        using json_fields::jsonValue;
        Json out = Json::object();
        out["id"] = id;
        out["code"] = jsonValue(code);
        out["name"] = jsonValue(name);
        out["is_active"] = jsonValue(is_active);
        writeAudit(out);
        return out;
    }

    bool operator==(const SchoolCalendarFields &) const = default;
};

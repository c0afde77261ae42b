#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json.h"

// Who created, updated and deleted a record on the server, and when. Nine of
// the models carry these six fields; they derive from this struct so the fields
// keep their key names on the model itself.
struct AuditFields {
    std::optional<std::int64_t> created_by;
    std::optional<std::string> created_at;
    std::optional<std::int64_t> updated_by;
    std::optional<std::string> updated_at;
    std::optional<std::int64_t> deleted_by;
    // Set when the record is deleted on the server.
    std::optional<std::string> deleted_at;

    // Fills the six fields from a server object or row.
    void readAudit(const Json &json);
    // Appends the six keys, in their stored order, to `out`.
    void writeAudit(Json &out) const;

    bool operator==(const AuditFields &) const = default;
};

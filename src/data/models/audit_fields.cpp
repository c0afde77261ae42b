/*
 * Reads and writes the six audit fields that the models share, using the json_fields helpers.
 */
#include "data/models/audit_fields.h"

#include "data/models/json_fields.h"

using namespace json_fields;

void AuditFields::readAudit(const Json &json) {
    // An id that is missing, null or not an integer reads as absent. A time that is neither text
    // nor null throws TypeError.
    created_by = optionalInteger(json, "created_by");
    created_at = optionalText(json, "created_at");
    updated_by = optionalInteger(json, "updated_by");
    updated_at = optionalText(json, "updated_at");
    deleted_by = optionalInteger(json, "deleted_by");
    deleted_at = optionalText(json, "deleted_at");
}

void AuditFields::writeAudit(Json &out) const {
    out["created_by"] = jsonValue(created_by);
    out["created_at"] = jsonValue(created_at);
    out["updated_by"] = jsonValue(updated_by);
    out["updated_at"] = jsonValue(updated_at);
    out["deleted_by"] = jsonValue(deleted_by);
    out["deleted_at"] = jsonValue(deleted_at);
}

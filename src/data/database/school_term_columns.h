#pragma once

#include "data/database/table_schema.h"

// The one column list shared by `school_years` and `school_periods`.
inline constexpr Column schoolTermColumns[] = {
    {"id", "INTEGER PRIMARY KEY"}, {"code", "TEXT"},       {"name", "TEXT"},         {"is_active", "INTEGER"},
    {"created_by", "INTEGER"},     {"created_at", "TEXT"}, {"updated_by", "INTEGER"}, {"updated_at", "TEXT"},
    {"deleted_by", "INTEGER"},     {"deleted_at", "TEXT"},
};

#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// A permit number as a student types it: the blanks around it are dropped and the
// digits of any script count (١٢٣٤٥ is 12345). An empty field declares none.
struct PermitNumber {
    bool valid = true;                  // false: not a whole number that fits the record
    std::optional<std::int64_t> value;  // none when the field was left empty

    static PermitNumber read(const QString &typed);
};

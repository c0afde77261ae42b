#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace marevo::demo {

// Table name (see kTableEndpoints) to the rows the server publishes for it.
// Ordered JSON keeps each record's keys in the order they were written.
using SchoolTables = std::map<std::string, nlohmann::ordered_json, std::less<>>;

// The published tables, readable by request threads while a test replaces them.
class TableStore {
public:
    explicit TableStore(SchoolTables tables);

    // Replaces what the table's endpoint serves; the value goes out unchanged.
    // Throws std::invalid_argument for a name that is not a published table.
    void set(std::string_view table, nlohmann::ordered_json rows);

    nlohmann::ordered_json get(std::string_view table) const;

private:
    mutable std::mutex mutex_;
    SchoolTables tables_;
};

}  // namespace marevo::demo

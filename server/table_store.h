#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace marevo::demo {

// Table name (see kTableEndpoints) to the rows the server publishes for it.
// Ordered JSON keeps each record's keys in the order they were written.
using SchoolTables = std::map<std::string, nlohmann::ordered_json, std::less<>>;

// The published tables, readable by request threads while a test replaces them.
// Each table's answer is serialised once, when the table is set: a large school's
// table takes a few hundred milliseconds to copy and serialise, which every request
// would otherwise wait for.
class TableStore {
public:
    explicit TableStore(SchoolTables tables);

    // Replaces what the table's endpoint serves; the value goes out unchanged.
    // Throws std::invalid_argument for a name that is not a published table.
    void set(std::string_view table, nlohmann::ordered_json rows);

    nlohmann::ordered_json get(std::string_view table) const;

    // The table's body as served: its rows in JSON text ("[]" for a table never set).
    std::shared_ptr<const std::string> body(std::string_view table) const;

private:
    struct Published {
        nlohmann::ordered_json rows;
        std::shared_ptr<const std::string> body;
    };

    mutable std::mutex mutex_;
    std::map<std::string, Published, std::less<>> tables_;
};

}  // namespace marevo::demo

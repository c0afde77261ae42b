#include "table_store.h"

#include <stdexcept>

#include "api_endpoints.h"

namespace marevo::demo {

namespace {

bool isPublished(std::string_view table) {
    for (const auto &endpoint : kTableEndpoints) {
        if (endpoint.table == table) return true;
    }
    return false;
}

}  // namespace

TableStore::TableStore(SchoolTables tables) : tables_(std::move(tables)) {}

void TableStore::set(std::string_view table, nlohmann::ordered_json rows) {
    if (!isPublished(table)) {
        throw std::invalid_argument("unknown table: " + std::string(table));
    }
    std::lock_guard lock(mutex_);
    tables_.insert_or_assign(std::string(table), std::move(rows));
}

nlohmann::ordered_json TableStore::get(std::string_view table) const {
    std::lock_guard lock(mutex_);
    const auto found = tables_.find(table);
    return found == tables_.end() ? nlohmann::ordered_json::array() : found->second;
}

}  // namespace marevo::demo

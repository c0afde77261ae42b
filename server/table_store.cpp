/*
 * Holds each published table twice: as JSON rows and as its body already serialised. Both are
 * guarded by one mutex. set rejects names outside kTableEndpoints, serialises outside the lock and
 * then swaps in both forms together. get returns a copy of the rows, and body hands out a shared
 * pointer, so a reader keeps its body even after a later set replaces it.
 */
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

TableStore::TableStore(SchoolTables tables) {
    for (auto &[name, rows] : tables) set(name, std::move(rows));
}

void TableStore::set(std::string_view table, nlohmann::ordered_json rows) {
    if (!isPublished(table)) {
        throw std::invalid_argument("unknown table: " + std::string(table));
    }
    // Serialised before the lock: requests for the other tables go on meanwhile.
    auto body = std::make_shared<const std::string>(rows.dump());
    std::lock_guard lock(mutex_);
    tables_.insert_or_assign(std::string(table), Published{std::move(rows), std::move(body)});
}

nlohmann::ordered_json TableStore::get(std::string_view table) const {
    std::lock_guard lock(mutex_);
    const auto found = tables_.find(table);
    // A table that was never set reads as an empty array.
    return found == tables_.end() ? nlohmann::ordered_json::array() : found->second.rows;
}

std::shared_ptr<const std::string> TableStore::body(std::string_view table) const {
    static const auto emptyTable = std::make_shared<const std::string>("[]");
    std::lock_guard lock(mutex_);
    const auto found = tables_.find(table);
    return found == tables_.end() ? emptyTable : found->second.body;
}

}  // namespace marevo::demo

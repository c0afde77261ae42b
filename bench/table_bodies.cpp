/*
 * Fetches the body of every synced table once, keeps the bytes in simdjson's padded form, and
 * times how long simdjson takes to parse them all. parse() must run before parseAgain() or
 * parsed(), because it creates the parsers that both of them use. The roots that parsed() hands
 * out point into parser memory, so they stay valid only until the next parse.
 */
#include "table_bodies.h"

#include "support/coroutine_runner.h"

#include <QElapsedTimer>

#include <algorithm>
#include <stdexcept>

TableBodies::TableBodies() {
    for (const SyncedTable &table : syncedTables()) {
        const HttpResponse response = test_support::await(api_client::fetchBody(table.endpoint), 600'000);
        // Copying into a padded_string adds the trailing padding simdjson requires, and appending
        // in loop order keeps bodies_[i] matched with syncedTables()[i].
        bodies_.emplace_back(response.body.constData(), static_cast<std::size_t>(response.body.size()));
    }
}

double TableBodies::parse() {
    parsers_.clear();
    // Each body gets its own parser because a simdjson DOM parser holds only its latest document,
    // so a shared parser would invalidate the earlier roots.
    for (std::size_t i = 0; i < bodies_.size(); ++i) parsers_.push_back(std::make_unique<simdjson::dom::parser>());
    return parseAgain();
}

double TableBodies::parseAgain() {
    roots_.clear();
    QElapsedTimer clock;
    clock.start();
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        simdjson::dom::element root;
        if (parsers_[i]->parse(bodies_[i]).get(root) != simdjson::SUCCESS) throw std::runtime_error("simdjson failed");
        roots_.push_back(root);
    }
    // Nanoseconds are converted to seconds, for example 2500000 ns gives 0.0025.
    return clock.nsecsElapsed() / 1e9;
}

std::vector<insert_floors::ParsedTable> TableBodies::parsed() const {
    std::vector<insert_floors::ParsedTable> tables;
    for (std::size_t i = 0; i < roots_.size(); ++i) tables.push_back({&syncedTables()[i], roots_[i]});
    return tables;
}

std::size_t TableBodies::largestBytes() const {
    std::size_t largest = 0;
    for (const auto &body : bodies_) largest = std::max(largest, body.size());
    return largest;
}

std::size_t TableBodies::totalBytes() const {
    std::size_t total = 0;
    for (const auto &body : bodies_) total += body.size();
    return total;
}

#pragma once

#include "platform/exception.h"

#include <QCoroTask>

#include <string>
#include <vector>

// One synchronisation step: fetch a table from the server, store it, return what was
// fetched. Any failure comes back as `prefix` followed by the failure's text form.
template <class Model, class Fetch, class Store>
QCoro::Task<std::vector<Model>> fetchAndStore(std::string prefix, Fetch fetch, Store store) {
    try {
        std::vector<Model> records = co_await fetch();
        // The store reads the list in place, which lives here until the store is done.
        co_await store(records);
        co_return records;
    } catch (const std::exception &e) {
        throw Exception::wrap(prefix, e);
    }
}

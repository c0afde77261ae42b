#pragma once

#include "platform/background.h"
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
        // The store gets a copy of its own, made off the window's thread: copying a
        // large school's table takes longer than a frame.
        co_await store(co_await runInBackground([&records] { return records; }));
        co_return records;
    } catch (const std::exception &e) {
        throw Exception::wrap(prefix, e);
    }
}

#pragma once

#include <QCoroTask>

#include <vector>

// The results of tasks that were all started before this is called, in their order.
// Awaiting them one by one still lets them run side by side: each began at once.
template <class T>
QCoro::Task<std::vector<T>> awaitAll(std::vector<QCoro::Task<T>> tasks) {
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto &task : tasks) results.push_back(co_await std::move(task));
    co_return results;
}

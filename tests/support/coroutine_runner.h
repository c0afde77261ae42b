#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace test_support {

template <class T>
struct Completion {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool done = false;
};

// Parameters are copied into the coroutine frame, so nothing here dangles.
template <class T>
QCoro::Task<> complete(QCoro::Task<T> task, Completion<T> *completion, QEventLoop *loop) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            completion->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        completion->error = std::current_exception();
    }
    completion->done = true;
    loop->quit();
}

// Runs the event loop until `task` finishes (or `timeoutMs` passes) and returns its
// result, rethrowing its failure. Test-only: application code never nests loops.
template <class T>
T await(QCoro::Task<T> task, int timeoutMs = 30000) {
    QEventLoop loop;
    Completion<T> completion;
    auto runner = complete<T>(std::move(task), &completion, &loop);
    if (!completion.done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!completion.done) throw std::runtime_error("the coroutine did not finish in time");
    if (completion.error) std::rethrow_exception(completion.error);
    if constexpr (!std::is_void_v<T>) return std::move(*completion.value);
}

// The text of the failure `task` ends with, or "no failure".
template <class T>
std::string failureOf(QCoro::Task<T> task) {
    try {
        await(std::move(task));
    } catch (const std::exception &e) {
        return e.what();
    }
    return "no failure";
}

// Runs the event loop until `condition` holds or `timeoutMs` passes; returns whether it holds.
// The condition may itself await (a database read): a poll never starts inside another.
template <class Condition>
bool waitUntil(Condition condition, int timeoutMs = 10000) {
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    bool polling = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (polling) return;
        polling = true;
        if (condition()) loop.quit();
        polling = false;
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (condition()) return true;
    poll.start();
    loop.exec();
    return condition();
}

}  // namespace test_support

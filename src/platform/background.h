#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// Runs `work` on the shared thread pool and resumes the caller on its own thread with
// the result, or with the very exception `work` threw (QFuture alone would keep only
// exceptions of its own type).
template <class Work>
QCoro::Task<std::invoke_result_t<Work>> runInBackground(Work work) {
    using Result = std::invoke_result_t<Work>;
    if constexpr (std::is_void_v<Result>) {
        std::exception_ptr error = co_await QtConcurrent::run([work = std::move(work)]() mutable -> std::exception_ptr {
            try {
                work();
                return nullptr;
            } catch (...) {
                return std::current_exception();
            }
        });
        if (error) std::rethrow_exception(error);
    } else {
        struct Outcome {
            std::optional<Result> value;
            std::exception_ptr error;
        };
        // The result stays where the work put it: a QFuture hands out copies, and copying
        // a large result would cost the calling thread what the work saved it.
        auto outcome = std::make_shared<Outcome>();
        co_await QtConcurrent::run([work = std::move(work), outcome]() mutable {
            try {
                outcome->value.emplace(work());
            } catch (...) {
                outcome->error = std::current_exception();
            }
        });
        if (outcome->error) std::rethrow_exception(outcome->error);
        co_return std::move(*outcome->value);
    }
}

// Lets `value` go on the shared thread pool: freeing a large school's table takes longer
// than a frame of the window's thread. (Its large blocks go straight back to the system,
// see the allocator settings at start; trimming the heaps instead would hold the
// window thread's allocator for as long as the trim takes.)
template <class Value>
void releaseInBackground(Value value) {
    QThreadPool::globalInstance()->start([value = std::move(value)]() mutable {
        [[maybe_unused]] Value released = std::move(value);
    });
}

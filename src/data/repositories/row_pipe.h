#pragma once

#include "platform/json.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <vector>

// Carries a table's rows from the thread that reads its body to the database's worker
// that writes them, a batch at a time and never more than a few batches ahead: the
// table is never held whole, and the two threads work at once.
class RowPipe {
public:
    // The reader's side. `push` gives false once the writer has given up: reading stops.
    bool push(Json row) {
        filling_.push_back(std::move(row));
        return filling_.size() < batchSize || send(std::move(filling_));
    }
    void finish() {
        if (!filling_.empty()) send(std::move(filling_));
        end(nullptr);
    }
    void fail(std::exception_ptr failure) { end(failure); }

    // The writer's side: the next row (the writer's until the next call), nullptr after
    // the last; rethrows the reader's failure, so that the write is rolled back.
    Json *next() {
        if (++taken_ < writing_.size()) return &writing_[taken_];
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !batches_.empty() || ended_; });
        if (failure_) std::rethrow_exception(failure_);
        if (batches_.empty()) return nullptr;
        // The written batch goes back to the reader, which frees it: the writer only writes.
        spent_.push_back(std::move(writing_));
        writing_ = std::move(batches_.front());
        batches_.pop_front();
        changed_.notify_all();
        taken_ = 0;
        return &writing_[0];
    }
    // The writer stopped (its write failed): the reader is let go.
    void abandon() {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
        changed_.notify_all();
    }

    // Whether the reader stopped because of what it read (not because the writer gave up).
    bool readerFailed() const {
        std::lock_guard lock(mutex_);
        return failure_ != nullptr;
    }

private:
    static constexpr std::size_t batchSize = 256;
    static constexpr std::size_t maxBatchesAhead = 4;

    bool send(std::vector<Json> batch) {
        filling_ = {};
        filling_.reserve(batchSize);
        std::deque<std::vector<Json>> written;  // freed here, on the reader's thread, after the lock
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return batches_.size() < maxBatchesAhead || abandoned_; });
        if (abandoned_) return false;
        batches_.push_back(std::move(batch));
        written.swap(spent_);
        changed_.notify_all();
        lock.unlock();
        return true;
    }
    void end(std::exception_ptr failure) {
        std::lock_guard lock(mutex_);
        ended_ = true;
        failure_ = failure;
        changed_.notify_all();
    }

    // The reader's alone.
    std::vector<Json> filling_;
    // The writer's alone.
    std::vector<Json> writing_;
    std::size_t taken_ = static_cast<std::size_t>(-1);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<Json>> batches_;
    std::deque<std::vector<Json>> spent_;
    bool ended_ = false;
    bool abandoned_ = false;
    std::exception_ptr failure_;
};

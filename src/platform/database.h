#pragma once

#include "platform/sqlite_connection.h"

#include <QCoroTask>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The open database: one SQLite connection owned by one worker thread. Every call
// posts its work to the worker and resumes the caller on its own thread with the
// result; calls run one at a time in the order requested. A batch or a transaction
// holds the connection until it commits or rolls back.
class Database {
public:
    using CreateProcedure = std::function<void(SqliteConnection &, int newVersion)>;
    using UpgradeProcedure = std::function<void(SqliteConnection &, int oldVersion, int newVersion)>;

    // Opens `path` at schema `version`: a new file runs `onCreate`, a file of a lower
    // version runs `onUpgrade`, both inside one exclusive transaction that also sets
    // the version. A file of the current version runs no statement but the version read.
    // A path is opened once per process: every opener, also a concurrent one, gets
    // the same database. A failed open is forgotten, so the next call tries again.
    static QCoro::Task<std::shared_ptr<Database>> open(std::string path, int version, CreateProcedure onCreate,
                                                      UpgradeProcedure onUpgrade);

    ~Database();

    QCoro::Task<std::vector<Json>> query(std::string sql, std::vector<Json> args = {});
    // Returns the number of rows changed.
    QCoro::Task<std::int64_t> execute(std::string sql, std::vector<Json> args = {});
    // Runs every statement in one transaction, stopping at the first failure,
    // which rolls the whole transaction back.
    QCoro::Task<> batch(std::vector<SqlStatement> statements);

    // Reads, decides and writes in one piece on the worker: nothing else runs between.
    template <class Result>
    QCoro::Task<Result> transaction(std::function<Result(SqliteConnection &)> work) {
        return run<Result>([work = std::move(work)](SqliteConnection &c) { return c.transaction(work); });
    }

    // Runs `work` on the worker with the connection, outside any transaction.
    template <class Result>
    QCoro::Task<Result> run(std::function<Result(SqliteConnection &)> work);

    const std::string &path() const { return path_; }

    // Drops the process's hold on the database of `path`; the next open opens it anew.
    // For tools and tests that work through several databases in one process.
    static void release(const std::string &path);

    // Waits, at most `timeoutMs`, for every request already made to finish. For the
    // end of the process, so that answers asked to be stored are on disk.
    bool waitForPending(int timeoutMs);

private:
    explicit Database(std::string path);

    std::string path_;
    std::unique_ptr<SqliteConnection> connection_;
    std::unique_ptr<QThreadPool> worker_;
};

namespace database_detail {
// The result of work on the worker: its value, or the failure it raised.
template <class Result>
struct Outcome {
    std::optional<Result> value;
    std::exception_ptr error;
};
template <>
struct Outcome<void> {
    std::exception_ptr error;
};

QCoro::Task<> awaitWorker(QThreadPool *worker, std::function<void()> work);
}  // namespace database_detail

template <class Result>
QCoro::Task<Result> Database::run(std::function<Result(SqliteConnection &)> work) {
    database_detail::Outcome<Result> outcome;
    SqliteConnection *connection = connection_.get();
    co_await database_detail::awaitWorker(worker_.get(), [&outcome, connection, work = std::move(work)] {
        try {
            if constexpr (std::is_void_v<Result>) {
                work(*connection);
            } else {
                outcome.value.emplace(work(*connection));
            }
        } catch (...) {
            outcome.error = std::current_exception();
        }
    });
    if (outcome.error) std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<Result>) co_return std::move(*outcome.value);
}

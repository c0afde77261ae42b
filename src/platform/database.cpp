/*
 * Opens each database path once per process and runs every request on that database's single
 * worker thread. open records the database in a path-keyed map at once and queues the connection's
 * opening and schema setup as the worker's first task, so every opener awaits the same future.
 * query, execute and batch wrap their SQL in run or transaction, which queue behind that first
 * task on the same worker.
 */
#include "platform/database.h"

#include "platform/exception.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <map>

namespace {

// A path's database while it opens and after: every opener awaits the same `ready`.
struct OpenedPath {
    std::shared_ptr<Database> database;
    QFuture<void> ready;
    // Shared so that the worker's task and every waiting opener see the same failure slot.
    std::shared_ptr<std::exception_ptr> error;
};

// Touched only from the thread that opens databases (the user-interface thread).
std::map<std::string, OpenedPath> &openedPaths() {
    static std::map<std::string, OpenedPath> paths;
    return paths;
}

}  // namespace

QCoro::Task<> database_detail::awaitWorker(QThreadPool *worker, std::function<void()> work) {
    co_await QtConcurrent::run(worker, std::move(work));
}

Database::Database(std::string path) : path_(std::move(path)), worker_(std::make_unique<QThreadPool>()) {
    // One thread that never expires: requests run in submission order and the connection is always
    // used from the same thread.
    worker_->setMaxThreadCount(1);
    worker_->setExpiryTimeout(-1);
}

Database::~Database() {
    // Pending requests finish first; the connection closes only once the worker is idle.
    worker_->waitForDone();
    // The worker goes before the connection, so no queued work can reach a closed connection.
    worker_.reset();
    connection_.reset();
}

bool Database::waitForPending(int timeoutMs) { return worker_->waitForDone(timeoutMs); }

QCoro::Task<std::shared_ptr<Database>> Database::open(std::string path, int version, CreateProcedure onCreate,
                                                      UpgradeProcedure onUpgrade) {
    auto &paths = openedPaths();
    if (!paths.contains(path)) {
        std::shared_ptr<Database> database(new Database(path));
        auto error = std::make_shared<std::exception_ptr>();
        Database *raw = database.get();
        // The task captures the raw pointer, not the shared one; the map entry owns the database
        // while it opens.
        QFuture<void> ready = QtConcurrent::run(raw->worker_.get(), [raw, version, error, onCreate, onUpgrade] {
            try {
                auto connection = SqliteConnection::open(raw->path_);
                const int found = connection->userVersion();
                if (found != version) {
                    connection->transaction(
                        [&](SqliteConnection &c) {
                            if (found == 0) {
                                onCreate(c, version);
                            } else if (found < version) {
                                onUpgrade(c, found, version);
                            }
                            c.execute("PRAGMA user_version = " + std::to_string(version));
                        },
                        /*exclusive=*/true);
                }
                raw->connection_ = std::move(connection);
            } catch (...) {
                *error = std::current_exception();
            }
        });
        paths.emplace(path, OpenedPath{std::move(database), ready, error});
    }

    // Copied, not referenced, because another opener may erase the map entry while this one waits.
    OpenedPath opened = paths.at(path);
    co_await opened.ready;
    if (*opened.error) {
        // Forget the failed open so that the next caller tries again.
        auto it = openedPaths().find(path);
        // Erases only its own entry: another caller may already have removed it and started a
        // fresh open of the same path.
        if (it != openedPaths().end() && it->second.database == opened.database) openedPaths().erase(it);
        std::rethrow_exception(*opened.error);
    }
    co_return opened.database;
}

void Database::release(const std::string &path) { openedPaths().erase(path); }

QCoro::Task<std::vector<Json>> Database::query(std::string sql, std::vector<Json> args) {
    co_return co_await run<std::vector<Json>>(
        [sql = std::move(sql), args = std::move(args)](SqliteConnection &c) { return c.query(sql, args); });
}

QCoro::Task<std::int64_t> Database::execute(std::string sql, std::vector<Json> args) {
    co_return co_await run<std::int64_t>(
        [sql = std::move(sql), args = std::move(args)](SqliteConnection &c) { return c.execute(sql, args); });
}

QCoro::Task<> Database::batch(std::vector<SqlStatement> statements) {
    // Statements run in list order inside one transaction; the first throw ends the loop.
    co_await transaction<void>([statements = std::move(statements)](SqliteConnection &c) {
        for (const auto &statement : statements) c.execute(statement.sql, statement.args);
    });
}

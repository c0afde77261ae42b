/*
 * Wraps one SQLite handle, so callers run SQL with JSON values bound to placeholders and get rows
 * back as JSON objects. open sets the file's permissions, opens the database, then sets extended
 * error codes, a busy wait and tracing. cached prepares each SQL text once and keeps it in
 * statements_ until the connection is destroyed. query, execute and Statement::execute all bind
 * through bindValue and step the statement; query and run leave it reset through StatementReset
 * whether they return or throw. Failures become Exception messages with SQLite's text, its
 * extended code and a plain reason.
 */
#include "platform/sqlite_connection.h"

#include "platform/exception.h"
#include "platform/private_files.h"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <mutex>

namespace {

// Guards statementTrace, which setStatementTrace may replace while connections on other threads
// are tracing.
std::mutex traceMutex;
std::function<void(const std::string &)> statementTrace;

// Copies the function under the lock and calls it outside, so a slow trace does not hold the lock
// and a concurrent replacement cannot destroy it mid-call.
int traceCallback(unsigned, void *, void *statement, void *) {
    std::function<void(const std::string &)> trace;
    {
        std::lock_guard lock(traceMutex);
        trace = statementTrace;
    }
    if (!trace) return 0;
    // The SQL with bound values written in place of placeholders; when SQLite returns null,
    // nothing is traced.
    char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
    if (sql) {
        trace(sql);
        sqlite3_free(sql);
    }
    return 0;
}

void bindValue(sqlite3_stmt *stmt, int index, const Json &value) {
    int rc = SQLITE_OK;
    switch (value.type()) {
    case Json::value_t::null:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case Json::value_t::boolean:
        // Booleans are stored as 0 or 1, so they read back as integers, not as true or false.
        rc = sqlite3_bind_int64(stmt, index, value.get<bool>() ? 1 : 0);
        break;
    case Json::value_t::number_integer:
        rc = sqlite3_bind_int64(stmt, index, value.get<std::int64_t>());
        break;
    case Json::value_t::number_unsigned: {
        const auto v = value.get<std::uint64_t>();
        // Values above INT64_MAX do not fit an SQLite integer and are bound as a double, losing
        // precision: 2^64-1 becomes about 1.8e19.
        rc = v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                 ? sqlite3_bind_int64(stmt, index, static_cast<std::int64_t>(v))
                 : sqlite3_bind_double(stmt, index, static_cast<double>(v));
        break;
    }
    case Json::value_t::number_float:
        rc = sqlite3_bind_double(stmt, index, value.get<double>());
        break;
    case Json::value_t::string: {
        const auto &text = value.get_ref<const std::string &>();
        // Not copied: every caller steps the statement and clears its bindings while the
        // value is still alive.
        rc = sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        break;
    }
    default:
        // Arrays, objects and any remaining JSON type are refused instead of being serialised.
        throw TypeError("a list or object cannot be stored in a column");
    }
    // A bind failure carries only SQLite's generic text for the code.
    if (rc != SQLITE_OK) throw Exception(std::string("DatabaseException: ") + sqlite3_errstr(rc));
}

Json columnValue(sqlite3_stmt *stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        // Integers come back as signed 64-bit numbers, floats as doubles, and NULL (the default
        // case) as JSON null.
        return Json(static_cast<std::int64_t>(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return Json(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
    // Text and blobs both become strings of exactly column_bytes bytes, so zero bytes are kept; an
    // empty blob yields a null pointer, read as "".
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, column));
        return Json(std::string(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))));
    }
    default:
        return Json(nullptr);
    }
}

// What a fault of the computer means, beside SQLite's own words, for whoever reads the message.
std::string plainReason(int code) {
    // Masks an extended code to its primary one: SQLITE_IOERR_WRITE (778) becomes 10,
    // SQLITE_IOERR.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ": another program is using the database file";
    case SQLITE_READONLY:
        return ": the database file or its folder cannot be written";
    case SQLITE_FULL:
        return ": the disk holding the database is full";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return ": the database file is damaged or is not a Marevo database";
    case SQLITE_CANTOPEN:
        return ": the database file cannot be opened";
    case SQLITE_IOERR:
        return ": the disk holding the database failed";
    default:
        return "";
    }
}

// Resets a cached statement however the caller leaves, so it is ready for its next use.
struct StatementReset {
    sqlite3_stmt *stmt;
    // Reset clears the pending row; clearing the bindings drops the text pointers bound without a
    // copy.
    ~StatementReset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

}  // namespace

SqliteConnection::SqliteConnection(sqlite3 *db) : db_(db) {}

SqliteConnection::~SqliteConnection() {
    // Statements are finalised before closing, since close_v2 leaves the handle open until every
    // statement is gone.
    for (auto &[sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const std::string &path) {
    // NOMUTEX drops SQLite's own per-connection locking, so the connection must be used by one
    // thread at a time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (path != ":memory:") {
        // Created private before SQLite opens it: SQLite gives its journals the file's mode.
        const std::filesystem::path file(path);
        try {
            private_files::ensureDirectory(file.parent_path());
            private_files::ensureFile(file);
            // Journal and WAL files already on disk may be looser than the database file, so they
            // are tightened too.
            for (const char *suffix : {"-journal", "-wal", "-shm"}) private_files::tightenIfPresent(path + suffix);
        } catch (const std::exception &e) {
            // Permission failures are rethrown in the same DatabaseException form as SQLite's own.
            throw Exception("DatabaseException: " + std::string(e.what()));
        }
    }
    sqlite3 *db = nullptr;
    // No CREATE flag: ensureFile has already made the file, and ":memory:" needs none.
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // db may be set even on failure, and then its message is more specific; close_v2 runs
        // either way and accepts null.
        std::string message = "DatabaseException: cannot open " + path + ": " +
                              (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + " (code " + std::to_string(rc) +
                              plainReason(rc) + ")";
        sqlite3_close_v2(db);
        throw Exception(message);
    }
    // Extended codes let fail report, for example, SQLITE_CONSTRAINT_UNIQUE and not plain
    // SQLITE_CONSTRAINT; plainReason masks them back.
    sqlite3_extended_result_codes(db, 1);
    // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 5000);
    {
        std::lock_guard lock(traceMutex);
        // Tracing is fixed at open: a trace set later reaches only connections opened after it,
        // and clearing it leaves these calling traceCallback, which then returns at once.
        if (statementTrace) sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceCallback, nullptr);
    }
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db));
}

void SqliteConnection::checkEngine() {
    if (sqlite3_libversion_number() < 3031000) {
        throw Exception(std::string("SQLite ") + sqlite3_libversion() + " is too old; 3.31 or later is required");
    }
    // The connection is destroyed at once; all that matters is whether open throws.
    open(":memory:");
}

void SqliteConnection::setStatementTrace(std::function<void(const std::string &)> trace) {
    std::lock_guard lock(traceMutex);
    statementTrace = std::move(trace);
}

void SqliteConnection::fail(std::string_view what) const {
    // Reads this connection's most recent error, so fail must follow the failing call with no
    // SQLite call between.
    const int code = sqlite3_extended_errcode(db_);
    throw Exception("DatabaseException: " + std::string(sqlite3_errmsg(db_)) + " (code " + std::to_string(code) +
                    plainReason(code) + ") while running: " + std::string(what));
}

sqlite3_stmt *SqliteConnection::cached(std::string_view sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt *stmt = nullptr;
        // Prepared by length, so a view without a trailing zero works; a failure throws before
        // anything is cached.
        if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               nullptr) != SQLITE_OK) {
            fail(sql);
        }
        // The key is an owned copy, since sql may point into a caller's temporary text.
        it = statements_.emplace(std::string(sql), stmt).first;
    }
    return it->second;
}

void SqliteConnection::checkValueCount(sqlite3_stmt *stmt, std::size_t count, std::string_view sql) {
    // Counting first refuses a missing or extra value by the statement's text before any value is
    // bound.
    if (static_cast<int>(count) != sqlite3_bind_parameter_count(stmt)) {
        throw Exception("DatabaseException: " + std::to_string(count) + " values given for " +
                        std::to_string(sqlite3_bind_parameter_count(stmt)) + " placeholders in: " + std::string(sql));
    }
}

sqlite3_stmt *SqliteConnection::prepare(std::string_view sql, const std::vector<Json> &args) {
    sqlite3_stmt *stmt = cached(sql);
    checkValueCount(stmt, args.size(), sql);
    // Placeholders are numbered from 1, so args[0] binds to the first '?'.
    for (std::size_t i = 0; i < args.size(); ++i) bindValue(stmt, static_cast<int>(i) + 1, args[i]);
    return stmt;
}

std::int64_t SqliteConnection::run(sqlite3_stmt *stmt, std::string_view sql) {
    StatementReset reset{stmt};
    int rc;
    // Any rows the statement returns are stepped past and dropped.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) fail(sql);
    // changes64 counts the rows of the last INSERT, UPDATE or DELETE; after any other statement it
    // still gives an earlier count.
    return sqlite3_changes64(db_);
}

std::vector<Json> SqliteConnection::query(std::string_view sql, const std::vector<Json> &args) {
    sqlite3_stmt *stmt = prepare(sql, args);
    // Resets the statement both on return and on a throw from fail, so a partly read result does
    // not block its next use.
    StatementReset reset{stmt};
    std::vector<Json> rows;
    const int columns = sqlite3_column_count(stmt);
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) fail(sql);
        Json row = Json::object();
        // Two result columns with the same name keep only the last value, because the row is an
        // object.
        for (int c = 0; c < columns; ++c) row[sqlite3_column_name(stmt, c)] = columnValue(stmt, c);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::int64_t SqliteConnection::execute(std::string_view sql, const std::vector<Json> &args) {
    return run(prepare(sql, args), sql);
}

SqliteConnection::Statement SqliteConnection::statement(std::string sql) {
    // Looked up once; the Statement then binds and runs it again and again without finding the
    // text each time.
    sqlite3_stmt *stmt = cached(sql);
    return Statement(*this, stmt, std::move(sql));
}

std::int64_t SqliteConnection::Statement::execute(const Json &values) {
    // values.size() counts a list's items or an object's members, which are bound in iteration
    // order.
    connection_.checkValueCount(stmt_, values.size(), sql_);
    int index = 0;
    for (const Json &value : values) bindValue(stmt_, ++index, value);
    return connection_.run(stmt_, sql_);
}

int SqliteConnection::userVersion() {
    // One row with one column named user_version; at() throws when either is absent.
    return static_cast<int>(query("PRAGMA user_version").at(0).at("user_version").get<std::int64_t>());
}

// IMMEDIATE takes the write lock at BEGIN, so waiting on a busy database happens there and not
// halfway through the work.
void SqliteConnection::begin(bool exclusive) { execute(exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE"); }

void SqliteConnection::commit() { execute("COMMIT"); }

void SqliteConnection::rollback() noexcept {
    // Skipped when no transaction is open, as after SQLite has rolled one back itself; the result
    // is ignored so it can run inside a catch.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

#pragma once

#include "platform/json.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One SQL statement with its bound values; values are never formatted into the text.
struct SqlStatement {
    std::string sql;
    std::vector<Json> args;
};

// A synchronous SQLite connection. It is used only on the database worker thread
// (see Database); prepared statements are cached by their text and reused.
class SqliteConnection {
public:
    // Opens an existing file read-write, or creates it (and its directory) when absent.
    static std::unique_ptr<SqliteConnection> open(const std::string &path);
    ~SqliteConnection();

    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // One cached statement, for running many times with other values (the rows of a table).
    // Valid as long as its connection.
    class Statement {
    public:
        // Binds `values` (the items of a list, or the values of an object, in order) and
        // runs the statement; returns the number of rows it changed.
        std::int64_t execute(const Json &values);

    private:
        friend class SqliteConnection;
        Statement(SqliteConnection &connection, sqlite3_stmt *stmt, std::string sql)
            : connection_(connection), stmt_(stmt), sql_(std::move(sql)) {}
        SqliteConnection &connection_;
        sqlite3_stmt *stmt_;
        std::string sql_;
    };
    Statement statement(std::string sql);

    // Rows as objects keyed by column name, so a model's fromJson reads them directly.
    std::vector<Json> query(std::string_view sql, const std::vector<Json> &args = {});
    // Returns the number of rows the statement changed.
    std::int64_t execute(std::string_view sql, const std::vector<Json> &args = {});

    // Runs `work` inside one transaction: committed when it returns, rolled back when it throws.
    template <class Work>
    auto transaction(Work &&work, bool exclusive = false) {
        begin(exclusive);
        try {
            if constexpr (std::is_void_v<decltype(work(*this))>) {
                work(*this);
                commit();
            } else {
                auto result = work(*this);
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

    int userVersion();

    // Checks that the SQLite engine can be used at all (an in-memory database opens).
    static void checkEngine();

    // Every statement of every connection opened afterwards is passed to `trace`
    // (expanded SQL). Used to show which statements an operation runs.
    static void setStatementTrace(std::function<void(const std::string &)> trace);

private:
    explicit SqliteConnection(sqlite3 *db);
    sqlite3_stmt *cached(std::string_view sql);
    static void checkValueCount(sqlite3_stmt *stmt, std::size_t count, std::string_view sql);
    sqlite3_stmt *prepare(std::string_view sql, const std::vector<Json> &args);
    std::int64_t run(sqlite3_stmt *stmt, std::string_view sql);
    void begin(bool exclusive);
    void commit();
    void rollback() noexcept;
    [[noreturn]] void fail(std::string_view what) const;

    sqlite3 *db_;
    // Looked up by any string-like text, so that finding a statement copies nothing.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, sqlite3_stmt *, TextHash, std::equal_to<>> statements_;
};

/*
 * Measures two floors for storing the parsed rows. preparedStatementSeconds creates the tables
 * from their schemas and inserts every row once untimed. It then times a second insert of the same
 * rows with one prepared statement per table, binding each column by name inside an immediate
 * transaction. sqliteShellSeconds creates the same tables in a fresh file, writes each table as
 * CSV in schema column order, and times the sqlite3 shell importing them from a script fed on its
 * input.
 */
#include "insert_floors.h"

#include "data/database/table_schema.h"

#include <QElapsedTimer>
#include <QProcess>

#include <sqlite3.h>

#include <fstream>
#include <stdexcept>

namespace insert_floors {
namespace {

// OK, DONE and ROW all count as success, so one check serves the results of exec, prepare and
// step.
void check(sqlite3 *db, int rc, const char *what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
    }
}

void exec(sqlite3 *db, const std::string &sql) { check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), "exec"); }

// For table t with columns id and name this gives "INSERT OR REPLACE INTO t (id, name) VALUES (?,
// ?)". Tables that keep stored rows use OR IGNORE instead, so rows already present stay as they
// are.
std::string insertSql(const SyncedTable &table) {
    std::string columns, marks;
    for (const Column &column : table.schema->columns) {
        columns += (columns.empty() ? "" : ", ") + std::string(column.name);
        marks += marks.empty() ? "?" : ", ?";
    }
    return std::string(table.keepsStoredRows ? "INSERT OR IGNORE INTO " : "INSERT OR REPLACE INTO ") +
           table.schema->table + " (" + columns + ") VALUES (" + marks + ")";
}

// Text is bound with SQLITE_STATIC, so it points into the simdjson document, which must live until
// the statement steps. insertAll steps before binding the next row. Booleans are bound as 0 or 1.
// Nulls, arrays and objects all fall to the default and become NULL.
void bind(sqlite3_stmt *statement, int index, simdjson::dom::element value) {
    switch (value.type()) {
    case simdjson::dom::element_type::INT64: sqlite3_bind_int64(statement, index, value.get_int64().value()); break;
    case simdjson::dom::element_type::UINT64:
        sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(value.get_uint64().value()));
        break;
    case simdjson::dom::element_type::DOUBLE: sqlite3_bind_double(statement, index, value.get_double().value()); break;
    case simdjson::dom::element_type::BOOL: sqlite3_bind_int(statement, index, value.get_bool().value()); break;
    case simdjson::dom::element_type::STRING: {
        const std::string_view text = value.get_string().value();
        sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        break;
    }
    default: sqlite3_bind_null(statement, index); break;
    }
}

void insertAll(sqlite3 *db, const std::vector<ParsedTable> &tables) {
    for (const ParsedTable &parsed : tables) {
        const std::string sql = insertSql(*parsed.table);
        sqlite3_stmt *statement = nullptr;
        check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), "prepare");
        // IMMEDIATE takes the write lock when the transaction begins, not at its first insert.
        exec(db, "BEGIN IMMEDIATE");
        const auto columns = parsed.table->schema->columns;
        for (simdjson::dom::object row : parsed.rows.get_array()) {
            for (std::size_t c = 0; c < columns.size(); ++c) {
                simdjson::dom::element value;
                // A key missing from the row is bound to NULL. Without this, the previous row's
                // value would stay, because sqlite3_reset keeps bindings.
                if (row.at_key(columns[c].name).get(value) == simdjson::SUCCESS) {
                    bind(statement, static_cast<int>(c) + 1, value);
                } else {
                    sqlite3_bind_null(statement, static_cast<int>(c) + 1);
                }
            }
            check(db, sqlite3_step(statement), "insert");
            // Resetting lets the one prepared statement insert the next row. The bindings survive
            // the reset, which is why every column is rebound above.
            sqlite3_reset(statement);
        }
        exec(db, "COMMIT");
        sqlite3_finalize(statement);
    }
}

// Opens or creates the file and runs each table's create statement; the caller must close the
// handle.
sqlite3 *openWithTables(const std::string &path, const std::vector<ParsedTable> &tables) {
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
    for (const ParsedTable &parsed : tables) exec(db, parsed.table->schema->createStatement());
    return db;
}

// RFC 4180 quoting: every field quoted, inner quotes doubled; NULL becomes empty.
void writeCsv(const ParsedTable &parsed, const std::string &file) {
    // Each row becomes one line with a field per schema column. For example, {id: 1, name: "a\"b",
    // note: null} is written as 1,"a""b", with a trailing comma.
    std::ofstream out(file, std::ios::binary);
    for (simdjson::dom::object row : parsed.rows.get_array()) {
        bool first = true;
        for (const Column &column : parsed.table->schema->columns) {
            if (!first) out << ',';
            first = false;
            simdjson::dom::element value;
            // A missing or null value leaves an empty field, since its separating comma was
            // already written.
            if (row.at_key(column.name).get(value) != simdjson::SUCCESS || value.is_null()) continue;
            if (value.is_string()) {
                out << '"';
                for (const char c : value.get_string().value()) out << (c == '"' ? "\"\"" : std::string(1, c));
                out << '"';
            } else {
                // Numbers and booleans are written as their minified JSON text, such as 42 or
                // true.
                out << simdjson::minify(value);
            }
        }
        out << '\n';
    }
}

}  // namespace

// The untimed first pass fills the tables, so the timed pass meets every row already stored.
double preparedStatementSeconds(const std::vector<ParsedTable> &tables, const std::string &path) {
    sqlite3 *db = openWithTables(path, tables);
    insertAll(db, tables);
    QElapsedTimer clock;
    clock.start();
    insertAll(db, tables);
    const double seconds = clock.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    return seconds;
}

double sqliteShellSeconds(const std::vector<ParsedTable> &tables, const std::string &directory) {
    const std::string database = directory + "/shell_import.db";
    // The tables are created first, so `.import` appends into existing tables and reads every CSV
    // line as data, not as a header.
    sqlite3_close(openWithTables(database, tables));
    std::string script;
    for (const ParsedTable &parsed : tables) {
        const std::string file = directory + "/" + parsed.table->schema->table + ".csv";
        writeCsv(parsed, file);
        script += ".import --csv " + file + " " + parsed.table->schema->table + "\n";
    }
    QProcess shell;
    QElapsedTimer clock;
    clock.start();
    // The shell reads the script from its standard input. Closing the write channel ends that
    // input, so the shell exits once the imports are done. The timing includes the shell's own
    // start.
    shell.start("sqlite3", {QString::fromStdString(database)});
    shell.write(QByteArray::fromStdString(script));
    shell.closeWriteChannel();
    // A run longer than ten minutes, or a nonzero exit, throws with the shell's error output.
    if (!shell.waitForFinished(600'000) || shell.exitCode() != 0) {
        throw std::runtime_error("the sqlite3 shell failed: " + shell.readAllStandardError().toStdString());
    }
    return clock.nsecsElapsed() / 1e9;
}

}  // namespace insert_floors

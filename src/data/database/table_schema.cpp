/*
 * Builds a table's CREATE TABLE text from its name and ordered columns, and runs it on a given
 * connection.
 */
#include "data/database/table_schema.h"

#include "platform/sqlite_connection.h"

std::string TableSchema::createStatement() const {
    std::string sql = "      CREATE TABLE ";
    sql += table;
    sql += " (\n        ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Example: (id, INTEGER PRIMARY KEY) and (name, TEXT) give "id INTEGER PRIMARY KEY, name
        // TEXT".
        if (i > 0) sql += ", ";
        sql += columns[i].name;
        sql += ' ';
        sql += columns[i].type;
    }
    sql += "\n      )\n    ";
    return sql;
}

void TableSchema::create(SqliteConnection &connection) const { connection.execute(createStatement()); }

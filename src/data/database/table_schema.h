#pragma once

#include <span>
#include <string>

class SqliteConnection;

struct Column {
    const char *name;
    const char *type;
};

// A table's name and its ordered column list, from which its CREATE TABLE is made.
struct TableSchema {
    const char *table;
    std::span<const Column> columns;

    // "      CREATE TABLE <name> (\n        <col type>, ...\n      )\n    "
    std::string createStatement() const;
    void create(SqliteConnection &connection) const;
};

/*
 * Stores user records in the `users` table through the process-wide DatabaseHelper. The column
 * list here is the schema that createTable turns into a CREATE TABLE.
 */
#include "data/database/user_dao.h"

#include "data/database/batch_insert.h"
#include "data/database/database_helper.h"
#include "platform/exception.h"

namespace {
constexpr Column columns[] = {
    {"id", "INTEGER PRIMARY KEY"},
    {"user_code", "TEXT"},
    {"username", "TEXT"},
    {"password", "TEXT"},
    {"email_address", "TEXT"},
    {"is_active", "INTEGER"},
    {"created_by", "INTEGER"},
    {"created_at", "TEXT"},
    {"updated_by", "INTEGER"},
    {"updated_at", "TEXT"},
    {"deleted_by", "INTEGER"},
    {"deleted_at", "TEXT"},
};
}  // namespace

const TableSchema UserDao::schema{"users", columns};

UserDao &UserDao::instance() {
    static UserDao dao;
    return dao;
}

UserDao::UserDao() : databaseHelper_(DatabaseHelper::instance()) {}

QCoro::Task<> UserDao::insertUsers(RecordSource<UserModel> records) {
    try {
        // This is the same batch insert the students table uses, with the same replace policy for
        // conflicting rows.
        co_await insertRecords(databaseHelper_, schema.table, ConflictPolicy::replace, std::move(records));
    } catch (const std::exception &e) {
        // The wrap is given no prefix, unlike the students insert, so it adds no table name to the
        // message.
        throw Exception::wrap("", e);
    }
}

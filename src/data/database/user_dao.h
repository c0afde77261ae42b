#pragma once

#include "data/database/batch_insert.h"
#include "data/database/table_schema.h"
#include "data/models/user_model.h"

#include <QCoroTask>

#include <vector>

class DatabaseHelper;

// Data access for the `users` table; one instance per process.
class UserDao {
public:
    static UserDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

    // Stores the server's records; all or none.
    QCoro::Task<> insertUsers(RecordSource<UserModel> records);

private:
    UserDao();
    DatabaseHelper &databaseHelper_;
};

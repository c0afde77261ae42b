#pragma once

#include "data/database/batch_insert.h"
#include "data/database/table_schema.h"
#include "data/models/student_credential_model.h"

#include <QCoroTask>

#include <vector>

class DatabaseHelper;

// Data access for the `student_credentials` table; one instance per process.
class StudentCredentialDao {
public:
    static StudentCredentialDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

    // Stores the server's records; all or none.
    QCoro::Task<> insertStudentCredentials(RecordSource<StudentCredentialModel> records);

private:
    StudentCredentialDao();
    DatabaseHelper &databaseHelper_;
};

#pragma once

#include "data/database/table_schema.h"
#include "data/models/student_model.h"

#include <QCoroTask>

#include <vector>

class DatabaseHelper;

// Data access for the `students` table; one instance per process.
class StudentDao {
public:
    static StudentDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

    // Stores the server's records; all or none.
    QCoro::Task<> insertStudents(std::vector<StudentModel> records);

private:
    StudentDao();
    DatabaseHelper &databaseHelper_;
};

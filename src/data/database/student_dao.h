#pragma once

#include "data/database/batch_insert.h"
#include "data/database/table_schema.h"
#include "data/models/student_model.h"

#include <QCoroTask>

#include <cstdint>
#include <vector>

class DatabaseHelper;

// Data access for the `students` table; one instance per process.
class StudentDao {
public:
    static StudentDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

    // Stores the server's records; all or none.
    QCoro::Task<> insertStudents(RecordSource<StudentModel> records);

    // The user's student that is not deleted; throws Exception naming the user's id
    // when there is none or the row does not convert.
    QCoro::Task<StudentModel> getStudentByUserId(std::int64_t userId);

private:
    StudentDao();
    DatabaseHelper &databaseHelper_;
};

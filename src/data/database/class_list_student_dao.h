#pragma once

#include "data/database/batch_insert.h"
#include "data/database/table_schema.h"
#include "data/models/class_list_student_model.h"

#include <QCoroTask>

#include <cstdint>
#include <optional>
#include <vector>

class DatabaseHelper;

// Data access for the `class_list_students` table; one instance per process.
class ClassListStudentsDao {
public:
    static ClassListStudentsDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

    // Stores the server's records; all or none.
    QCoro::Task<> insertClassListStudents(RecordSource<ClassListStudentModel> records);

    // The student's live memberships in ascending class order, each with its class
    // filled; absent when anything fails (written to the diagnostic output).
    QCoro::Task<std::optional<std::vector<ClassListStudentModel>>> getStudentClassList(std::int64_t studentId);

private:
    ClassListStudentsDao();
    DatabaseHelper &databaseHelper_;
};

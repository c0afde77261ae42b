#pragma once

#include "data/database/table_schema.h"
#include "data/models/class_list_student_model.h"

#include <QCoroTask>

#include <vector>

class DatabaseHelper;

// Data access for the `class_list_students` table; one instance per process.
class ClassListStudentsDao {
public:
    static ClassListStudentsDao &instance();

    static const TableSchema schema;
    void createTable(SqliteConnection &connection) const { schema.create(connection); }

    // Stores the server's records; all or none.
    QCoro::Task<> insertClassListStudents(std::vector<ClassListStudentModel> records);

private:
    ClassListStudentsDao();
    DatabaseHelper &databaseHelper_;
};

#pragma once

#include "data/api/students_api.h"
#include "data/database/student_dao.h"
#include "data/repositories/fetch_and_store.h"

class StudentRepository {
public:
    // What a failed fetch or store of this table is reported with, before the failure itself.
    static constexpr const char *failurePrefix = "Failed to fetch students: ";

    StudentRepository() : studentDao_(StudentDao::instance()) {}

    QCoro::Task<std::vector<StudentModel>> fetchAndStoreStudentsLocally() {
        return fetchAndStore<StudentModel>(
            failurePrefix, [this] { return studentsApi_.fetchStudents(); },
            [this](const std::vector<StudentModel> &records) { return studentDao_.insertStudents(records); });
    }

private:
    StudentDao &studentDao_;
    StudentsApi studentsApi_;
};

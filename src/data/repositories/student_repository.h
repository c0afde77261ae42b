#pragma once

#include "data/api/students_api.h"
#include "data/database/student_dao.h"
#include "data/repositories/fetch_and_store.h"

class StudentRepository {
public:
    // What a failed fetch or store of this table is reported with, before the failure itself.
    static constexpr const char *failurePrefix = "Failed to fetch students: ";

    StudentRepository() : studentDao_(StudentDao::instance()) {}

    QCoro::Task<> fetchAndStoreStudentsLocally() {
        return fetchAndStoreAsRead<StudentModel>(
            failurePrefix, StudentsApi::endpoint,
            [this](RecordSource<StudentModel> records) { return studentDao_.insertStudents(std::move(records)); });
    }

private:
    StudentDao &studentDao_;
};

#pragma once

#include "data/api/class_list_students_api.h"
#include "data/database/class_list_student_dao.h"
#include "data/repositories/fetch_and_store.h"

// One per process: the synchronisation and the class list share it.
class ClassListStudentRepository {
public:
    // What a failed fetch or store of this table is reported with, before the failure itself.
    static constexpr const char *failurePrefix = "Failed to fetch class list students: ";

    static ClassListStudentRepository &instance() {
        static ClassListStudentRepository repository;
        return repository;
    }

    QCoro::Task<> fetchAndStoreClassListStudentsLocally() {
        return fetchAndStoreAsRead<ClassListStudentModel>(
            failurePrefix, ClassListStudentApi::endpoint,
            [this](RecordSource<ClassListStudentModel> records) {
                return classListStudentsDao_.insertClassListStudents(std::move(records));
            });
    }

    // The student's classes; raises "Failed to get class list students: " + the reason.
    QCoro::Task<std::vector<ClassListStudentModel>> getStudentClassList(std::int64_t studentId);

private:
    ClassListStudentRepository() : classListStudentsDao_(ClassListStudentsDao::instance()) {}

    ClassListStudentsDao &classListStudentsDao_;
};

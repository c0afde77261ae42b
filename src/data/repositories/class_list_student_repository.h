#pragma once

#include "data/api/class_list_students_api.h"
#include "data/database/class_list_student_dao.h"
#include "data/repositories/fetch_and_store.h"

// One per process: the synchronisation and the class list share it.
class ClassListStudentRepository {
public:
    static ClassListStudentRepository &instance() {
        static ClassListStudentRepository repository;
        return repository;
    }

    QCoro::Task<std::vector<ClassListStudentModel>> fetchAndStoreClassListStudentsLocally() {
        return fetchAndStore<ClassListStudentModel>(
            "Failed to fetch class list students: ", [this] { return classListStudentApi_.fetchClassListStudents(); },
            [this](const std::vector<ClassListStudentModel> &records) {
                return classListStudentsDao_.insertClassListStudents(records);
            });
    }

    // The student's classes; raises "Failed to get class list students: " + the reason.
    QCoro::Task<std::vector<ClassListStudentModel>> getStudentClassList(std::int64_t studentId);

private:
    ClassListStudentRepository() : classListStudentsDao_(ClassListStudentsDao::instance()) {}

    ClassListStudentsDao &classListStudentsDao_;
    ClassListStudentApi classListStudentApi_;
};

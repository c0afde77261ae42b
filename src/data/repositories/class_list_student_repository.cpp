/*
 * Reads the student's class list entries from the local database.
 */
#include "data/repositories/class_list_student_repository.h"

#include "data/repositories/required_result.h"

QCoro::Task<std::vector<ClassListStudentModel>> ClassListStudentRepository::getStudentClassList(std::int64_t studentId) {
    try {
        // A read that came back absent becomes an error through requiredResult; the prefix below
        // is then put in front of it.
        co_return requiredResult(co_await classListStudentsDao_.getStudentClassList(studentId));
    } catch (const std::exception &e) {
        throw Exception::wrap("Failed to get class list students: ", e);
    }
}

/*
 * Fetches the whole class list students table as ClassListStudentModel records, in order; any
 * status but 200 raises the endpoint's failure message.
 */
#pragma once

#include "data/api/api_client.h"
#include "data/models/class_list_student_model.h"

// The server's `api_class_list_students` table.
class ClassListStudentApi {
public:
    static constexpr api_client::Endpoint endpoint{"//apis/api_class_list_students/get_all", "Failed to fetch class list students"};

    QCoro::Task<std::vector<ClassListStudentModel>> fetchClassListStudents() const { return api_client::fetchRecords<ClassListStudentModel>(endpoint); }
};

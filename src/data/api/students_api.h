/*
 * Fetches every student record from the server by handing the endpoint's path and failure message
 * to api_client::fetchRecords.
 */
#pragma once

#include "data/api/api_client.h"
#include "data/models/student_model.h"

// The server's `api_students` table.
class StudentsApi {
public:
    static constexpr api_client::Endpoint endpoint{"//apis/api_students/get_all", "Failed to fetch students"};

    QCoro::Task<std::vector<StudentModel>> fetchStudents() const { return api_client::fetchRecords<StudentModel>(endpoint); }
};

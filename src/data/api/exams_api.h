#pragma once

#include "data/api/api_client.h"
#include "data/models/exam_model.h"

// The server's `api_exams` table.
class ExamsApi {
public:
    static constexpr api_client::Endpoint endpoint{"//apis/api_exams/get_all", "Failed to fetch exams"};

    QCoro::Task<std::vector<ExamModel>> fetchExams() const { return api_client::fetchRecords<ExamModel>(endpoint); }
};

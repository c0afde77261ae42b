#pragma once

#include "data/api/exams_api.h"
#include "data/database/exam_dao.h"
#include "data/repositories/fetch_and_store.h"

#include <functional>

class ExamRepository {
public:
    ExamRepository() : examDao_(ExamDao::instance()) {}

    // `progress(hashed, total)` follows the hashing of new exams' passwords.
    QCoro::Task<std::vector<ExamModel>> fetchAndStoreExamsLocally(std::function<void(int, int)> progress = {}) {
        return fetchAndStore<ExamModel>(
            "Failed to fetch exams: ", [this] { return examsApi_.fetchExams(); },
            [this, progress](const std::vector<ExamModel> &records) { return examDao_.insertExams(records, progress); });
    }

    // The class's exams for the student; raises "Failed to get exams: " + the reason.
    QCoro::Task<std::vector<ExamModel>> getExams(std::int64_t classListId, std::int64_t userId);

private:
    ExamDao &examDao_;
    ExamsApi examsApi_;
};

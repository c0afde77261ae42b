#pragma once

#include "data/models/exam_model.h"

#include <QWidget>

#include <cstdint>
#include <optional>

// Where a student answers the questions of one exam, one page each.
class ExamFormScreen : public QWidget {
    Q_OBJECT
public:
    // `permitNumber` is the one declared before the exam, stored with the answers.
    ExamFormScreen(ExamModel exam, std::int64_t userId, std::optional<std::int64_t> permitNumber,
                   QWidget *parent = nullptr);

    const ExamModel &exam() const { return exam_; }
    std::int64_t userId() const { return userId_; }

private:
    ExamModel exam_;
    std::int64_t userId_;
    std::optional<std::int64_t> permitNumber_;
};

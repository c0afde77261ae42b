#include "screens/exam_form/exam_form_screen.h"

#include <QLabel>
#include <QVBoxLayout>

ExamFormScreen::ExamFormScreen(ExamModel exam, std::int64_t userId, std::optional<std::int64_t> permitNumber,
                               QWidget *parent)
    : QWidget(parent), exam_(std::move(exam)), userId_(userId), permitNumber_(permitNumber) {
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromStdString(exam_.term.value_or("")), this), 0, Qt::AlignCenter);
}

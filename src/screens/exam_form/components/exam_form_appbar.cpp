/*
 * Builds the exam form's title bar from an ExamModel and keeps its remaining-time area in step
 * with an ExamTimerBloc. examTitle turns the exam into one line of text and falls back to the
 * failure's text when buildTitle throws over a missing term or points. The bar shows the timer's
 * current state at once, then each new state through the bloc's listener; the time area is hidden
 * whenever the state is not TimeRemainingState.
 */
#include "screens/exam_form/components/exam_form_appbar.h"

#include "app_style.h"
#include "platform/exception.h"
#include "widgets/material_icon.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int timerIconSize = 22;

// Term "Midterm", class "Math", items of 5, 10 and 5 points and a 60 minute limit give "Midterm :
// Math (3 Items - 20 Points) | TIME LIMIT: 60 mins.". A missing class name reads "Unknown"; a
// missing limit leaves the number out. The first item without points throws, counted from 1.
std::string buildTitle(const ExamModel &exam) {
    if (!exam.term) throw Exception("The exam has no term");
    std::int64_t points = 0;
    for (std::size_t i = 0; i < exam.exam_items.size(); ++i) {
        if (!exam.exam_items[i].points) throw Exception("Question " + std::to_string(i + 1) + " has no points");
        points += *exam.exam_items[i].points;
    }
    const std::string className = exam.class_list && exam.class_list->name ? *exam.class_list->name : "Unknown";
    return *exam.term + " : " + className + " (" + std::to_string(exam.exam_items.size()) + " Items - " +
           std::to_string(points) + " Points) | TIME LIMIT: " +
           (exam.time_limit ? std::to_string(*exam.time_limit) : std::string()) + " mins.";
}

QLabel *timeLabel(const QString &text, bool strong, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    AppStyle::setRole(label, "remainingTime");
    label->setProperty("strong", strong);
    return label;
}

}  // namespace

QString examTitle(const ExamModel &exam) {
    try {
        return QString::fromStdString(buildTitle(exam));
    } catch (const std::exception &e) {
        return QString::fromStdString(errorText(e));
    }
}

ExamFormAppbar::ExamFormAppbar(const ExamModel &exam, const std::shared_ptr<ExamTimerBloc> &examTimerBloc,
                               std::function<void()> onExit, QWidget *parent)
    : AppBarWidget(examTitle(exam), false, parent), remainingTime_(new QWidget(this)) {
    setObjectName("examFormAppbar");
    setOnExit(std::move(onExit));

    auto *row = new QHBoxLayout(remainingTime_);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(0);
    auto *icon = new QLabel(remainingTime_);
    icon->setPixmap(
        materialIcon(MaterialIcon::Timer, QColor(AppStyle::iconColor)).pixmap(timerIconSize, timerIconSize));
    row->addWidget(icon);
    row->addSpacing(8);
    row->addWidget(timeLabel("Time Remaining: ", false, remainingTime_));
    remainingValue_ = timeLabel({}, true, remainingTime_);
    remainingValue_->setObjectName("remainingTime");
    row->addWidget(remainingValue_);
    addTrailingWidget(remainingTime_);

    // The current state is shown before listening, so the bar is right before the first change
    // arrives.
    showRemainingTime(examTimerBloc->state());
    examTimerBloc->listen(this, [this](const ExamTimerState &state) { showRemainingTime(state); });
}

void ExamFormAppbar::showRemainingTime(const ExamTimerState &state) {
    const auto *remaining = std::get_if<TimeRemainingState>(&state);
    remainingTime_->setVisible(remaining != nullptr);
    // Minutes 4 and seconds 7 read "4 min 7 sec"; the seconds are not padded.
    if (remaining) remainingValue_->setText(QString("%1 min %2 sec").arg(remaining->minutes).arg(remaining->seconds));
}

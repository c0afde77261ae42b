#pragma once

#include "blocs/exam_timer/exam_timer_event.h"
#include "blocs/exam_timer/exam_timer_state.h"
#include "data/repositories/exam_repository.h"
#include "platform/bloc.h"

#include <chrono>

// Counts an exam down to its end, second by second, and grants one extension.
class ExamTimerBloc : public Bloc<ExamTimerEvent, ExamTimerState> {
public:
    // `tickInterval` is one second; tests stretch it and add the ticks themselves.
    explicit ExamTimerBloc(std::chrono::milliseconds tickInterval = std::chrono::seconds(1));

    std::int64_t minutesRemaining() const { return minutesRemaining_; }
    std::int64_t secondsRemaining() const { return secondsRemaining_; }

protected:
    QCoro::Task<> handle(ExamTimerEvent event) override;

private:
    void start(const ExamModel &exam, std::int64_t userId);
    void tick(const ExamModel &exam);
    QCoro::Task<> extend(ExamTimerExtend event);
    void startTimer(const ExamModel &exam);

    std::chrono::milliseconds tickInterval_;
    std::int64_t minutesRemaining_ = 0;
    std::int64_t secondsRemaining_ = 0;
    QTimer *timer_ = nullptr;
    bool extensionRequested_ = false;
    std::int64_t userId_ = 0;             // the student counting down, whose minutes and end are written
    std::int64_t minutesUsedBefore_ = 0;  // stored by earlier openings
    std::int64_t secondsCounted_ = 0;     // counted down in this opening
    ExamRepository examRepository_;
};

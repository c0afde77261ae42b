#include "blocs/exam_timer/exam_timer_bloc.h"

#include "platform/date_time.h"
#include "platform/diagnostics.h"
#include "platform/password_check.h"

#include <algorithm>

ExamTimerBloc::ExamTimerBloc(std::chrono::milliseconds tickInterval)
    : Bloc(ExamTimerInitial{}), tickInterval_(tickInterval) {}

QCoro::Task<> ExamTimerBloc::handle(ExamTimerEvent event) {
    if (auto *e = std::get_if<ExamTimerStart>(&event)) start(e->exam, e->userId);
    if (auto *e = std::get_if<ExamTimerTick>(&event)) tick(e->exam);
    if (auto *e = std::get_if<ExamTimerExtend>(&event)) co_await extend(std::move(*e));
}

// Every opening counts down to the student's end, which their extension moves; the
// time spent in earlier openings is already behind that end and is not taken off again.
void ExamTimerBloc::start(const ExamModel &exam, std::int64_t userId) {
    userId_ = userId;
    // An end that cannot be read leaves no time.
    const auto end = exam.studentEnd();
    minutesRemaining_ = std::max<std::int64_t>(end ? wholeMinutesBetween(Clock::now(), *end) : 0, 0);
    secondsRemaining_ = 0;
    minutesUsedBefore_ = exam.progress.minutes_used.value_or(0);
    secondsCounted_ = 0;
    // Opened with no time left: the student goes straight to submitting or extending.
    if (minutesRemaining_ == 0) emit(TimeRanOutState{});
    startTimer(exam);
}

void ExamTimerBloc::startTimer(const ExamModel &exam) {
    emit(TimeRemainingState{minutesRemaining_, secondsRemaining_});
    if (timer_) {
        timer_->stop();
        timer_->deleteLater();
    }
    timer_ = new QTimer(timerParent());
    QObject::connect(timer_, &QTimer::timeout, timer_, [this, exam] { add(ExamTimerTick{exam}); });
    timer_->start(tickInterval_);
}

void ExamTimerBloc::tick(const ExamModel &exam) {
    if (minutesRemaining_ <= 0 && secondsRemaining_ <= 0) {
        if (timer_) {
            timer_->stop();
            timer_->deleteLater();
            timer_ = nullptr;
        }
        emit(ExamTimerInitial{});
        return;
    }
    if (secondsRemaining_ != 0) {
        --secondsRemaining_;
    } else {
        --minutesRemaining_;
        secondsRemaining_ = 59;
    }
    if (minutesRemaining_ == 15 && secondsRemaining_ == 0) {
        emit(FifteenMinutesRemaining{});
    } else if (minutesRemaining_ == 0 && secondsRemaining_ == 0) {
        emit(TimeRanOutState{});
    }
    emit(TimeRemainingState{minutesRemaining_, secondsRemaining_});

    // The minutes spent in the form, over all its openings.
    ++secondsCounted_;
    if (secondsCounted_ % 60 == 0) {
        // Not awaited: the countdown never waits on the disk.
        examRepository_.saveMinutesUsed(exam.id, userId_, minutesUsedBefore_ + secondsCounted_ / 60);
    }
}

QCoro::Task<> ExamTimerBloc::extend(ExamTimerExtend event) {
    if (extensionRequested_) co_return;
    extensionRequested_ = true;
    const std::int64_t extension = event.exam.time_limit_extension.value_or(0);
    bool granted = false;
    if (extension == 0) {
        printDiagnostic("No Extension setup for this exam");
    } else {
        granted = co_await matchesStoredPassword(event.password, event.exam.extension_password);
        if (!granted) printDiagnostic("Invalid Password");
    }
    if (!granted) {
        emit(ExamTimerExtendErrorState{});
        co_return;
    }
    minutesRemaining_ = extension;
    co_await examRepository_.extendExam(event.exam.id, userId_, extension);
    emit(ExtensionSuccessState{});
    startTimer(event.exam);
}

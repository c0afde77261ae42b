/*
 * The states an exam timer can emit: the remaining minutes and seconds, a fifteen-minute mark,
 * time running out, and an extension granted or refused.
 */
#pragma once

#include <cstdint>
#include <variant>

struct ExamTimerInitial {};
struct TimeRemainingState {
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
};
struct FifteenMinutesRemaining {};
struct TimeRanOutState {};
struct ExtensionSuccessState {};
struct ExamTimerExtendErrorState {};

using ExamTimerState = std::variant<ExamTimerInitial, TimeRemainingState, FifteenMinutesRemaining, TimeRanOutState,
                                    ExtensionSuccessState, ExamTimerExtendErrorState>;

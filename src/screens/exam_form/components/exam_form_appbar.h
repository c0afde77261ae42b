#pragma once

#include "blocs/exam_timer/exam_timer_bloc.h"
#include "data/models/exam_model.h"
#include "widgets/appbar_widget.h"

#include <functional>
#include <memory>

class QLabel;

// The exam's title: term, class, number of items, points and time limit; the
// text of the failure instead when one of them is missing.
QString examTitle(const ExamModel &exam);

// The exam form's title bar: the bold exam title, the remaining time while the
// countdown runs, and "Close App", whose "Exit" runs `onExit` first. No back control.
class ExamFormAppbar : public AppBarWidget {
    Q_OBJECT
public:
    ExamFormAppbar(const ExamModel &exam, const std::shared_ptr<ExamTimerBloc> &examTimerBloc,
                   std::function<void()> onExit, QWidget *parent = nullptr);

private:
    void showRemainingTime(const ExamTimerState &state);

    QWidget *remainingTime_;
    QLabel *remainingValue_;
};

#pragma once

#include "blocs/exam_timer/exam_timer_bloc.h"
#include "data/models/exam_model.h"
#include "widgets/warning_dialog.h"

#include <functional>
#include <memory>

// Announces that the exam time has run out. "Extend" closes it and asks for the
// extension password; "Submit" closes it and runs the submit action.
class TimeRanOutDialog : public WarningDialog {
    Q_OBJECT
public:
    TimeRanOutDialog(std::function<void()> onSubmit, ExamModel exam, std::shared_ptr<ExamTimerBloc> examTimerBloc,
                     QWidget *parent = nullptr);
};

// Opens TimeRanOutDialog over the page of `context`; a click beside it does not close it.
void showTimeRanOutDialog(QWidget *context, std::function<void()> onSubmit, const ExamModel &exam,
                          const std::shared_ptr<ExamTimerBloc> &examTimerBloc);

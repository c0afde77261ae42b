#pragma once

#include "blocs/exam_timer/exam_timer_bloc.h"
#include "data/models/exam_model.h"
#include "screens/exam_list/components/access_dialog.h"

#include <memory>

// Asks for the exam's extension password after the time ran out, in the frame of
// the declaration. "Extend" hands the password, exactly as typed, to the timer and
// closes the dialog; "Close" closes the application window at once. The dialog is
// 40 % as wide as the window.
class TimeExtensionDialog : public AccessDialog {
    Q_OBJECT
public:
    TimeExtensionDialog(ExamModel exam, std::shared_ptr<ExamTimerBloc> examTimerBloc, QWidget *parent = nullptr);

    QSize sizeHint() const override;
};

// Opens TimeExtensionDialog over the page of `context`; a click beside it does not close it.
void showTimeExtensionDialog(QWidget *context, const ExamModel &exam,
                             const std::shared_ptr<ExamTimerBloc> &examTimerBloc);

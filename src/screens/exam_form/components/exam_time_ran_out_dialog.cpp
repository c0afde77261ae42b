/*
 * Builds the dialog shown when the exam time runs out, and the helper that opens it. It offers two
 * buttons, and each one closes the dialog before acting. "Extend" moves on to the extension
 * password dialog with the same exam and timer. "Submit" runs the screen's submit action.
 */
#include "screens/exam_form/components/exam_time_ran_out_dialog.h"

#include "platform/navigator.h"
#include "screens/exam_form/components/time_extension_dialog.h"

TimeRanOutDialog::TimeRanOutDialog(std::function<void()> onSubmit, ExamModel exam,
                                   std::shared_ptr<ExamTimerBloc> examTimerBloc, QWidget *parent)
    : WarningDialog("Time Ran Out", "Please submit your answers or you can extend your time", parent) {
    setObjectName("timeRanOutDialog");
    addButton("Extend", [this, exam = std::move(exam), examTimerBloc = std::move(examTimerBloc)] {
        // Without a navigator the dialog stays open, but the action still runs.
        if (auto *navigator = Navigator::of(this)) navigator->close(this);
        showTimeExtensionDialog(this, exam, examTimerBloc);  // closed, yet still inside the navigator
    });
    addButton("Submit", [this, onSubmit = std::move(onSubmit)] {
        if (auto *navigator = Navigator::of(this)) navigator->close(this);
        // The dialog is closed before submit runs, and submit then shows its own progress dialog.
        onSubmit();
    });
}

void showTimeRanOutDialog(QWidget *context, std::function<void()> onSubmit, const ExamModel &exam,
                          const std::shared_ptr<ExamTimerBloc> &examTimerBloc) {
    // If `context` has no navigator, nothing is shown and `onSubmit` is dropped.
    if (auto *navigator = Navigator::of(context)) {
        navigator->showDialog(new TimeRanOutDialog(std::move(onSubmit), exam, examTimerBloc), false);
    }
}

#pragma once

#include "blocs/exam_resubmit/exam_resubmit_bloc.h"
#include "widgets/status_dialog.h"

#include <memory>

// Follows one resubmission of an exam's answers: an indicator while it runs, then
// either "Submitted", whose "Close" ends the application, or the failure, whose
// "Close" returns to the exam list.
class ResubmittingResponseDialog : public StatusDialog {
    Q_OBJECT
public:
    explicit ResubmittingResponseDialog(const std::shared_ptr<ExamResubmitBloc> &resubmitBloc, QWidget *parent = nullptr);

private:
    void render(const ExamResubmitState &state);
};

// Opens ResubmittingResponseDialog over the page of `context`; only its own
// "Close" closes it. Returns at once.
void reSubmittingResponseDialog(QWidget *context, const std::shared_ptr<ExamResubmitBloc> &resubmitBloc);

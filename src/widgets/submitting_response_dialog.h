#pragma once

#include "blocs/exam_form/exam_form_bloc.h"
#include "widgets/status_dialog.h"

#include <memory>

// Shows how a submission by the ExamFormBloc goes: an indicator and "Submitting
// your response..." while it runs, then its outcome with a "Close" button that
// closes the application window. It is empty until a submission starts.
class SubmittingResponseDialog : public StatusDialog {
    Q_OBJECT
public:
    explicit SubmittingResponseDialog(const std::shared_ptr<ExamFormBloc> &examFormBloc, QWidget *parent = nullptr);

private:
    void render(const ExamFormState &state);
};

// Opens SubmittingResponseDialog over the page of `context`; a click beside it does not close it.
void submittingResponseDialog(QWidget *context, const std::shared_ptr<ExamFormBloc> &examFormBloc);

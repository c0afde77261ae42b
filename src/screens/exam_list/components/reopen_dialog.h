#pragma once

#include "blocs/exam/exam_bloc.h"
#include "data/models/exam_model.h"
#include "screens/exam_list/components/access_dialog.h"

#include <memory>

// Asks for the teacher's reopen password before a taken or past exam opens again,
// and hands it with the exam to the exam list's component.
class ReopenDialog : public AccessDialog {
    Q_OBJECT
public:
    ReopenDialog(ExamModel exam, std::shared_ptr<ExamBloc> examBloc, QWidget *parent = nullptr);
};

// Opens ReopenDialog over the page of `context`; only its "Go Back" closes it.
// Returns at once.
void showReopenDialog(QWidget *context, ExamModel exam, std::shared_ptr<ExamBloc> examBloc);

#pragma once

#include "blocs/exam/exam_bloc.h"
#include "data/models/exam_model.h"
#include "screens/exam_list/components/access_dialog.h"

#include <memory>

// The honesty declaration before an exam starts: asks for the exam password and
// a permit number, and hands both with the exam to the exam list's component.
class DeclarationDialog : public AccessDialog {
    Q_OBJECT
public:
    DeclarationDialog(ExamModel exam, std::shared_ptr<ExamBloc> examBloc, QWidget *parent = nullptr);
};

// Opens DeclarationDialog over the page of `context`; only its "Go Back" closes
// it. Returns at once.
void showDeclarationDialog(QWidget *context, ExamModel exam, std::shared_ptr<ExamBloc> examBloc);

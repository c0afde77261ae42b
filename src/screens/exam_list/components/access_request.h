#pragma once

#include "blocs/exam/exam_bloc.h"

#include <QObject>

#include <memory>

// Hands a dialog's access requests to the exam list's component one at a time: a
// request made while the previous one is being decided (a second press, a second
// Enter during a slow password check) does nothing.
class AccessRequest {
public:
    // Follows `examBloc`'s decisions for as long as `dialog` lives.
    AccessRequest(QObject *dialog, std::shared_ptr<ExamBloc> examBloc);

    void send(ExamEvent event);

private:
    std::shared_ptr<ExamBloc> examBloc_;
    std::shared_ptr<bool> deciding_ = std::make_shared<bool>(false);
};

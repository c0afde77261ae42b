#pragma once

#include "blocs/exam_resubmit/exam_resubmit_event.h"
#include "blocs/exam_resubmit/exam_resubmit_state.h"
#include "data/repositories/exam_repository.h"
#include "platform/bloc.h"

// Sends an exam's logged answers again, keeping its transmission status in step.
class ExamResubmitBloc : public Bloc<ExamResubmitEvent, ExamResubmitState> {
public:
    ExamResubmitBloc();

protected:
    QCoro::Task<> handle(ExamResubmitEvent event) override;

private:
    ExamRepository examRepository_;
};

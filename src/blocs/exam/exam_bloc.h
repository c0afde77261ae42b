#pragma once

#include "blocs/exam/exam_event.h"
#include "blocs/exam/exam_state.h"
#include "data/repositories/exam_repository.h"
#include "platform/bloc.h"

// Reads one class's exams and decides admission to an exam by its passwords.
class ExamBloc : public Bloc<ExamEvent, ExamState> {
public:
    ExamBloc();

protected:
    QCoro::Task<> handle(ExamEvent event) override;

private:
    QCoro::Task<> fetch(FetchExamEvent event);
    QCoro::Task<> confirmDeclaration(ConfirmDeclarationEvent event);
    QCoro::Task<> reopen(ReopenExamEvent event);

    ExamRepository examRepository_;
};

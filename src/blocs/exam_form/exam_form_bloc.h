#pragma once

#include "blocs/exam_form/exam_form_event.h"
#include "blocs/exam_form/exam_form_state.h"
#include "data/repositories/exam_item_repository.h"
#include "data/repositories/exam_repository.h"
#include "platform/bloc.h"

// Saves the exam form's answers into the response log and submits them to the server.
class ExamFormBloc : public Bloc<ExamFormEvent, ExamFormState> {
public:
    ExamFormBloc();

protected:
    QCoro::Task<> handle(ExamFormEvent event) override;

private:
    QCoro::Task<> save(SaveResponseEvent event);
    QCoro::Task<> submit(SubmitResponseEvent event);

    ExamItemRepository examItemRepository_;
    ExamRepository examRepository_;
};

#pragma once

#include "blocs/exam/exam_bloc.h"
#include "widgets/scaffold.h"

#include <cstdint>
#include <memory>

// One class's exams as cards. The page owns its ExamBloc: it asks it for the
// exams when set up, follows its every state, opens the exam form or the access
// error page when it decides admission, and closes it when the page goes.
class ExamListScreen : public Scaffold {
    Q_OBJECT
public:
    ExamListScreen(std::int64_t classListId, std::int64_t userId, std::shared_ptr<ExamBloc> examBloc,
                   QWidget *parent = nullptr);
    ~ExamListScreen() override;

    std::int64_t classListId() const { return classListId_; }
    std::int64_t userId() const { return userId_; }

private:
    void render(const ExamState &state);
    void act(const ExamState &state);

    std::int64_t classListId_;
    std::int64_t userId_;
    std::shared_ptr<ExamBloc> examBloc_;
};

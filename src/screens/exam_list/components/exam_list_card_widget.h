#pragma once

#include "blocs/exam/exam_bloc.h"
#include "blocs/exam_resubmit/exam_resubmit_bloc.h"
#include "data/models/exam_model.h"
#include "widgets/list_card.h"

#include <cstdint>
#include <memory>

class QMenu;

// One exam of the list, judged once, when built, against the time of that moment:
// its term, number of items, points and time limit, and what the student may do
// with it (start it, see it submitted, resubmit it, or reopen it from the menu).
class ExamListCardWidget : public ListCard {
    Q_OBJECT
public:
    ExamListCardWidget(ExamModel exam, std::shared_ptr<ExamBloc> examBloc, std::int64_t userId,
                       QWidget *parent = nullptr);

private:
    void addMenu();
    void resubmit();

    ExamModel exam_;
    std::shared_ptr<ExamBloc> examBloc_;
    std::int64_t userId_;
    // The card's own, never shared with another card.
    std::shared_ptr<ExamResubmitBloc> resubmitBloc_ = std::make_shared<ExamResubmitBloc>();
    QMenu *menu_ = nullptr;
};

#include "screens/exam_list/exam_list_screen.h"

#include "platform/navigator.h"
#include "screens/error_page/error_page_screen.h"
#include "screens/exam_form/exam_form_screen.h"
#include "screens/exam_list/components/exam_list_card_widget.h"
#include "screens/exam_list/components/exam_shimer_loading.h"
#include "widgets/card_grid.h"

namespace {
const QString errorTitle = "Oops! Something went wrong:";

// Two forms of one exam would run two countdowns and two focus guards over the same answers.
bool examFormIsOpen(const Navigator &navigator, std::int64_t examId) {
    for (int i = 0; i < navigator.routeCount(); ++i) {
        const auto *form = qobject_cast<const ExamFormScreen *>(navigator.routeAt(i));
        if (form && form->exam().id == examId) return true;
    }
    return false;
}
}  // namespace

ExamListScreen::ExamListScreen(std::int64_t classListId, std::int64_t userId, std::shared_ptr<ExamBloc> examBloc,
                               QWidget *parent)
    : Scaffold("E X A M S", true, parent), classListId_(classListId), userId_(userId), examBloc_(std::move(examBloc)) {
    setObjectName("examListScreen");
    render(examBloc_->state());
    examBloc_->listen(this, [this](const ExamState &state) {
        render(state);
        act(state);
    });
    examBloc_->add(FetchExamEvent{classListId_, userId_});
}

ExamListScreen::~ExamListScreen() { examBloc_->close(); }

void ExamListScreen::render(const ExamState &state) {
    if (std::holds_alternative<ExamLoadingState>(state)) {
        setBody(new ExamShimerLoading);
    } else if (const auto *loaded = std::get_if<ExamLoadedState>(&state)) {
        auto *grid = new CardGrid;
        for (const ExamModel &exam : loaded->exams) grid->addCard(new ExamListCardWidget(exam, examBloc_, userId_));
        setBody(grid);
    } else if (const auto *error = std::get_if<ExamErrorState>(&state)) {
        setBody(new ErrorPage(errorTitle, QString::fromStdString(error->message)));
    } else {
        // The access states carry no list: the cards are gone until the page opens again.
        setBody(new ErrorPage(errorTitle, "Please Try again later."));
    }
}

// The exam form and the access error page open above everything, so the dialog
// that asked stays beneath them.
void ExamListScreen::act(const ExamState &state) {
    auto *navigator = Navigator::of(this);
    if (!navigator) return;
    if (const auto *granted = std::get_if<ExamAccessGrantedState>(&state)) {
        if (examFormIsOpen(*navigator, granted->exam.id)) return;
        navigator->push(new ExamFormScreen(granted->exam, userId_, granted->permitNumber));
    } else if (const auto *denied = std::get_if<ExamAccessDeniedState>(&state)) {
        navigator->push(new ErrorPage("ERROR 401:", QString::fromStdString(denied->message)));
    }
}

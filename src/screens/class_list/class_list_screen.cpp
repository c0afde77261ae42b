#include "screens/class_list/class_list_screen.h"

#include "marevo_app.h"
#include "screens/class_list/components/class_list_item_widget.h"
#include "screens/class_list/components/class_list_shimer_loading.h"
#include "widgets/card_grid.h"

ClassListScreen::ClassListScreen(StudentModel student, QWidget *parent)
    : Scaffold("C L A S S  L I S T", false, parent), student_(std::move(student)) {
    setObjectName("classListScreen");
}

// The component lives in the application root, which holds this page only once
// the page has been opened.
void ClassListScreen::showEvent(QShowEvent *event) {
    Scaffold::showEvent(event);
    if (listening_) return;
    if (const MarevoApp *app = MarevoApp::of(this)) {
        listening_ = true;
        render(app->classListStudentBloc->state());
        app->classListStudentBloc->listen(this, [this](const ClassListStudentState &state) { render(state); });
    }
}

void ClassListScreen::render(const ClassListStudentState &state) {
    if (std::holds_alternative<ClassListStudentLoadingState>(state)) {
        setBody(new ClassListShimmerLoading);
    } else if (const auto *loaded = std::get_if<ClassListStudentLoadedState>(&state)) {
        auto *grid = new CardGrid;
        for (const ClassListStudentModel &record : loaded->classListStudents) {
            grid->addCard(new ClassListItemWidget(record, student_));
        }
        setBody(grid);
    } else {
        setBody(new QWidget);  // nothing read yet, or the read failed: an empty area
    }
}

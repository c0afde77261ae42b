/*
 * Builds the row under a question page and drives the AnimatedPageView it is given. The forward
 * button's role comes from the view's current index: before the last page it calls next, which
 * saves and then slides on; on the last page it opens the submit confirmation with onSubmit.
 * followSelection relabels that button on every page change and each time the bar is shown.
 */
#include "screens/exam_form/components/exam_form_buttons.h"

#include "app_style.h"
#include "widgets/animated_page_view.h"
#include "widgets/confirm_submit_dialog.h"
#include "widgets/material_icon.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

QPushButton *raisedButton(const QString &text, MaterialIcon icon, QWidget *parent) {
    auto *button = new QPushButton(materialIcon(icon, Qt::white), text, parent);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(true);  // Enter presses the focused button, as Space does
    AppStyle::setRole(button, "raised");
    return button;
}

}  // namespace

ExamFormButtons::ExamFormButtons(AnimatedPageView *tabController, std::function<void()> saveResponse,
                                 std::function<void()> onSubmit, QWidget *parent)
    : QWidget(parent),
      tabController_(tabController),
      saveResponse_(std::move(saveResponse)),
      onSubmit_(std::move(onSubmit)) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 16);
    row->setSpacing(16);
    // Made in reading order, which is also the order of the Tab key.
    QPushButton *back = raisedButton("Previous", MaterialIcon::ArrowBack, this);
    connect(back, &QPushButton::clicked, this, &ExamFormButtons::previous);
    row->addWidget(back, 1);
    forward_ = raisedButton({}, MaterialIcon::ArrowForward, this);
    connect(forward_, &QPushButton::clicked, this, [this] {
        // Decided from the index at click time, not from the button's label.
        if (tabController_->currentIndex() + 1 < tabController_->count()) {
            next();
        } else {
            showSubmitDialog(this, onSubmit_);
        }
    });
    row->addWidget(forward_, 1);

    // The label follows page changes from any source, not only from these buttons.
    connect(tabController_, &AnimatedPageView::currentChanged, this, &ExamFormButtons::followSelection);
}

void ExamFormButtons::previous() { tabController_->animateTo(tabController_->currentIndex() - 1); }

void ExamFormButtons::next() {
    const int following = tabController_->currentIndex() + 1;
    // With 5 pages, index 3 gives 4, so the answers are saved and the view slides; index 4 gives
    // 5, so only the focus moves.
    if (following >= tabController_->count()) {
        forward_->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    // The answers are saved before the slide starts.
    saveResponse_();
    tabController_->animateTo(following);
}

void ExamFormButtons::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    followSelection();
}

void ExamFormButtons::followSelection() {
    // With 5 pages, index 4 is the last and shows "Submit" with a check; index 3 shows "Next" with
    // an arrow.
    const bool last = tabController_->currentIndex() + 1 >= tabController_->count();
    const QString text = last ? "Submit" : "Next";
    forward_->setText(text);
    forward_->setAccessibleName(text);
    forward_->setIcon(materialIcon(last ? MaterialIcon::Check : MaterialIcon::ArrowForward, Qt::white));
}

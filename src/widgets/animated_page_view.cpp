/*
 * Keeps its pages as children and slides between them with one QVariantAnimation running from 0 to
 * 1 over 300 ms. animateTo records the leaving page, switches current_ at once, emits
 * currentChanged and starts the slide. Each animation value goes to place, which offsets both
 * pages by the view's width, and finishSlide hides the leaving page at the end. A slide started
 * during another finishes the old one first.
 */
#include "widgets/animated_page_view.h"

#include <QApplication>

namespace {
constexpr int slideMs = 300;

// The keyboard follows the student into the new page when it was in the old one.
void focusFirstControl(QWidget *page) {
    // Walks the focus chain from just after the page until it loops back, taking the first
    // enabled, visible descendant that accepts Tab.
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(page) && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
}  // namespace

AnimatedPageView::AnimatedPageView(QWidget *parent) : QWidget(parent) {
    setObjectName("animatedPageView");
    slide_.setDuration(slideMs);
    slide_.setStartValue(0.0);
    slide_.setEndValue(1.0);
    slide_.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { place(value.toReal()); });
    connect(&slide_, &QVariantAnimation::finished, this, &AnimatedPageView::finishSlide);
}

void AnimatedPageView::addPage(QWidget *page) {
    page->setParent(this);
    pages_.push_back(page);
    page->setGeometry(rect());
    // Only the page at the current index is shown, so before any slide that is the first page
    // added.
    page->setVisible(count() - 1 == current_);
}

QWidget *AnimatedPageView::currentPage() const { return pages_.empty() ? nullptr : pages_[current_]; }

void AnimatedPageView::animateTo(int index) {
    if (index < 0 || index >= count() || index == current_) return;
    // A slide cut short is finished at once, so at most one page is ever leaving.
    if (slide_.state() == QAbstractAnimation::Running) {
        slide_.stop();
        finishSlide();
    }
    QWidget *focused = QApplication::focusWidget();
    // Checked before the pages switch, while the focus is still in the old page.
    const bool keyboardInPage = focused && pages_[current_]->isAncestorOf(focused);
    leaving_ = current_;
    current_ = index;
    // The new page is moved off to its side before it is shown, so it does not appear over the old
    // one.
    place(0.0);
    pages_[current_]->show();
    pages_[current_]->raise();
    if (keyboardInPage) focusFirstControl(pages_[current_]);
    Q_EMIT currentChanged(current_);
    slide_.start();
}

// At `progress` 0 the leaving page fills the view; at 1 the selected page does.
void AnimatedPageView::place(qreal progress) {
    // Going from page 0 to page 2 in an 800-wide view, direction is 1: at progress 0.25 the old
    // page sits at x -200 and the new one at 600.
    const int direction = current_ > leaving_ ? 1 : -1;
    const int w = width();
    if (leaving_ >= 0) {
        pages_[leaving_]->setGeometry(rect().translated(qRound(-direction * progress * w), 0));
    }
    pages_[current_]->setGeometry(rect().translated(qRound(direction * (1 - progress) * w), 0));
}

void AnimatedPageView::finishSlide() {
    if (leaving_ >= 0) pages_[leaving_]->hide();
    leaving_ = -1;
    // Also reached from a slide stopped early, so the selected page is put squarely in place.
    if (!pages_.empty()) pages_[current_]->setGeometry(rect());
}

void AnimatedPageView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (pages_.empty()) return;
    if (slide_.state() == QAbstractAnimation::Running) {
        // During a slide, the pages are laid out again for the new width at the present progress.
        place(slide_.currentValue().toReal());
    } else {
        pages_[current_]->setGeometry(rect());
    }
}

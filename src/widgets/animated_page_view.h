#pragma once

#include <QVariantAnimation>
#include <QWidget>

#include <vector>

// Pages side by side, one shown at a time. Moving to another page slides it in from
// the side it lies on. The selection changes as the slide starts, so whatever
// follows the selection shows the new page at once.
class AnimatedPageView : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedPageView(QWidget *parent = nullptr);

    // Adds `page` after the present ones; the first page added is the selected one.
    void addPage(QWidget *page);

    int count() const { return static_cast<int>(pages_.size()); }
    int currentIndex() const { return current_; }
    QWidget *currentPage() const;

    // Selects the page at `index` and slides it in. The selected page, or an index
    // outside the pages, does nothing.
    void animateTo(int index);

Q_SIGNALS:
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(qreal progress);
    void finishSlide();

    std::vector<QWidget *> pages_;
    int current_ = 0;
    int leaving_ = -1;  // the page sliding out while a slide runs
    QVariantAnimation slide_;
};

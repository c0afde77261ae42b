#pragma once

#include "data/models/exam_item_model.h"

#include <QWidget>

#include <functional>

class AnimatedPageView;
class QLabel;
class QPlainTextEdit;

// One question page: a header with the selected page's number and the item's
// points, the question, the answer field and the button bar. Every change of the
// answer goes at once, whole, into the item's answer record, and the field starts
// from that record, so an answer survives any page change or rebuild.
class ExamFormItemWidget : public QWidget {
    Q_OBJECT
public:
    ExamFormItemWidget(ExamItemModel examItem, AnimatedPageView *tabController, std::function<void()> saveResponse,
                       std::function<void()> onSubmit, QWidget *parent = nullptr);

    QPlainTextEdit *answerField() const { return answer_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPosition(int index);

    ExamItemModel examItem_;
    QLabel *header_;
    QPlainTextEdit *answer_;
};

#pragma once

#include <QWidget>

#include <functional>

class AnimatedPageView;
class QPushButton;

// The bar under a question page: "Previous", and "Next" or, on the last page,
// "Submit". "Next" saves every answer before it moves on; "Previous" only moves;
// "Submit" asks before it runs the submit action. Both are always enabled.
class ExamFormButtons : public QWidget {
    Q_OBJECT
public:
    ExamFormButtons(AnimatedPageView *tabController, std::function<void()> saveResponse,
                    std::function<void()> onSubmit, QWidget *parent = nullptr);

    void previous();
    // Saves, then moves to the following page; on the last page it only puts the
    // keyboard on "Submit", which still asks before anything is sent.
    void next();

protected:
    // The pages may still have been gathering when the bar was made.
    void showEvent(QShowEvent *event) override;

private:
    void followSelection();

    AnimatedPageView *tabController_;
    std::function<void()> saveResponse_;
    std::function<void()> onSubmit_;
    QPushButton *forward_ = nullptr;
};

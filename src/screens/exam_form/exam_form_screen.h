#pragma once

#include "blocs/exam_form/exam_form_bloc.h"
#include "blocs/exam_timer/exam_timer_bloc.h"
#include "blocs/window/window_bloc.h"
#include "data/models/exam_model.h"
#include "data/models/response_records.h"
#include "platform/window_control.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AnimatedPageView;
class AnswerAutosave;
class QPushButton;

// Where a student answers the questions of one exam, one page each, under the
// exam's countdown and the focus guard. There is no way back: a visit ends with
// the application window closing.
class ExamFormScreen : public QWidget, public WindowListener {
    Q_OBJECT
public:
    // The three components the screen owns and closes when it goes.
    struct Components {
        std::shared_ptr<ExamFormBloc> examFormBloc = std::make_shared<ExamFormBloc>();
        std::shared_ptr<ExamTimerBloc> examTimerBloc = std::make_shared<ExamTimerBloc>();
        std::shared_ptr<WindowBloc> windowBloc = std::make_shared<WindowBloc>();
    };

    // `permitNumber` is the one declared before the exam; when given, it is
    // written into every answer record before anything is saved.
    ExamFormScreen(ExamModel exam, std::int64_t userId, std::optional<std::int64_t> permitNumber,
                   QWidget *parent = nullptr);
    ExamFormScreen(ExamModel exam, std::int64_t userId, std::optional<std::int64_t> permitNumber,
                   Components components, QWidget *parent = nullptr);
    ~ExamFormScreen() override;

    const ExamModel &exam() const { return exam_; }
    std::int64_t userId() const { return userId_; }
    AnimatedPageView *tabController() const { return tabController_; }

    // The answer records of all items, in page order: the very objects typed into.
    ResponseRecords getResponses() const;
    // Stores every answer in the response log.
    void saveResponse();
    // The one way to submit: save, submit, and show how the submission goes.
    void submit();

    void onWindowBlur() override;
    // Whatever closes the window, the answers typed so far are stored first.
    void onWindowClose() override;

protected:
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QWidget *buildSideList();
    void selectSideEntry(int index);
    // The submit action as the dialogs keep it: it does nothing once the screen is gone.
    std::function<void()> submitAction();
    void onTimerState(const ExamTimerState &state);
    void onWindowState(const WindowState &state);

    ExamModel exam_;
    std::int64_t userId_;
    Components components_;
    AnimatedPageView *tabController_;
    AnswerAutosave *autosave_;
    std::vector<QPushButton *> sideEntries_;
    bool started_ = false;
};

/*
 * Builds the exam form: an app bar, then a side list of question entries beside an animated page
 * view with one page per exam item. Every page, dialog and autosave reaches the screen only
 * through QPointer-guarded callbacks, so none acts once the screen is gone. Saving gathers the
 * items' answer records and sends them to the form bloc. Submitting always saves first. Timer and
 * window states arriving from their blocs open the matching dialogs, and every window blur or
 * close saves first. The side list is built from the page count, so the pages must exist before
 * it.
 */
#include "screens/exam_form/exam_form_screen.h"

#include "app_style.h"
#include "platform/settings.h"
#include "screens/exam_form/components/answer_autosave.h"
#include "screens/exam_form/components/exam_form_appbar.h"
#include "screens/exam_form/components/exam_form_item_widget.h"
#include "screens/exam_form/components/exam_time_ran_out_dialog.h"
#include "screens/exam_form/components/exam_time_reminder_snackbar.h"
#include "widgets/animated_page_view.h"
#include "widgets/confirm_submit_dialog.h"
#include "widgets/invalid_extension_password_dialog.h"
#include "widgets/submitting_response_dialog.h"
#include "widgets/window_blur_dialog.h"
#include "widgets/window_deactivate_dialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int sideListStretch = 1;
constexpr int pagesStretch = 5;

// Autosave as the installation sets it; unreadable settings keep the defaults.
AnswerAutosave *makeAutosave(ExamFormScreen *screen) {
    // The idle and maximum delays come from the settings read here, once per screen.
    const Settings settings = Settings::currentOrDefaults();
    return new AnswerAutosave(std::chrono::seconds(settings.autosaveIdleSeconds),
                              std::chrono::seconds(settings.autosaveMaxSeconds),
                              [screen = QPointer(screen)] {
                                  // The autosave may fire after the screen is gone; the guard
                                  // turns that into nothing.
                                  if (screen) screen->saveResponse();
                              },
                              screen);
}
}  // namespace

ExamFormScreen::ExamFormScreen(ExamModel exam, std::int64_t userId, std::optional<std::int64_t> permitNumber,
                               QWidget *parent)
    : ExamFormScreen(std::move(exam), userId, permitNumber, Components{}, parent) {}

ExamFormScreen::ExamFormScreen(ExamModel exam, std::int64_t userId, std::optional<std::int64_t> permitNumber,
                               Components components, QWidget *parent)
    : QWidget(parent),
      exam_(std::move(exam)),
      userId_(userId),
      components_(std::move(components)),
      tabController_(new AnimatedPageView),
      autosave_(makeAutosave(this)) {
    setObjectName("examFormScreen");
    AppStyle::setRole(this, "page");
    // Given the keyboard (when it opens, when a dialog over it closes), the form hands
    // it to the answer on show, never to the close button, where a stray Enter would
    // ask to exit. Tab passes it by.
    setFocusPolicy(Qt::ClickFocus);
    if (permitNumber) {
        // This runs before any page, autosave or save exists, so even the first save carries the
        // permit number.
        for (const auto &record : getResponses()) record->permit_number = *permitNumber;
    }

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // Kept by dialogs and pages, which must not reach a screen that is gone.
    const auto save = [screen = QPointer(this)] {
        if (screen) screen->saveResponse();
    };
    page->addWidget(new ExamFormAppbar(exam_, components_.examTimerBloc, save, this));

    // Each item gets one page, in the exam's order. The page index therefore equals the item index
    // and the side entry index.
    for (const ExamItemModel &item : exam_.exam_items) {
        // Each page gets its own guarded submit action, which does nothing once the screen is
        // gone.
        auto *page = new ExamFormItemWidget(item, tabController_, save, submitAction());
        // Every edit of any answer field reports typing to the autosave.
        connect(page->answerField(), &QPlainTextEdit::textChanged, autosave_, &AnswerAutosave::typed);
        tabController_->addPage(page);
    }

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    // This must follow the page loop, because buildSideList makes one entry per page already
    // added.
    QWidget *sideList = buildSideList();
    // Sizes follow the stretch alone, so the two parts keep their 1 : 5 ratio.
    sideList->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    tabController_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    body->addWidget(sideList, sideListStretch);
    body->addWidget(tabController_, pagesStretch);
    page->addLayout(body, 1);

    connect(tabController_, &AnimatedPageView::currentChanged, this, &ExamFormScreen::selectSideEntry);
    // Marks the entry of the page that is already current, so the list is right before any page
    // change.
    selectSideEntry(tabController_->currentIndex());

    WindowControl::instance().addListener(this);
    // The screen is passed as the context of each listener, tying the listeners to its lifetime.
    components_.examTimerBloc->listen(this, [this](const ExamTimerState &state) { onTimerState(state); });
    components_.windowBloc->listen(this, [this](const WindowState &state) { onWindowState(state); });
}

ExamFormScreen::~ExamFormScreen() {
    // Unregisters before the blocs close, so a late window callback cannot reach a screen that is
    // being destroyed.
    WindowControl::instance().removeListener(this);
    components_.examFormBloc->close();
    components_.examTimerBloc->close();
    components_.windowBloc->close();
}

QWidget *ExamFormScreen::buildSideList() {
    auto *entries = new QWidget;
    AppStyle::setRole(entries, "sideList");
    auto *column = new QVBoxLayout(entries);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    // The entries are parented to `entries`, and each click handler takes the screen as its
    // context.
    const auto addEntry = [&](const QString &text, std::function<void()> onClicked) {
        auto *entry = new QPushButton(text, entries);
        entry->setAccessibleName(text);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setAutoDefault(true);  // Enter presses the focused entry, as Space does
        AppStyle::setRole(entry, "sideEntry");
        connect(entry, &QPushButton::clicked, this, std::move(onClicked));
        column->addWidget(entry);
        return entry;
    };
    // Entry i opens page i. With three items, the entries are "Question 1" to "Question 3" at
    // indices 0 to 2, then "Submit". "Submit" is not in sideEntries_, so it is never marked
    // selected.
    for (int i = 0; i < tabController_->count(); ++i) {
        sideEntries_.push_back(
            addEntry(QString("Question %1").arg(i + 1), [this, i] { tabController_->animateTo(i); }));
    }
    // The submit confirmation gets a guarded action, like every other dialog.
    addEntry("Submit", [this] { showSubmitDialog(this, submitAction()); });
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setObjectName("sideList");
    AppStyle::setRole(scroll, "sideList");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);  // it follows the focused entry; the entries are the stops
    scroll->setWidget(entries);
    return scroll;
}

void ExamFormScreen::selectSideEntry(int index) {
    // Exactly one entry is marked: the one at `index`, which also gets an accessible description.
    // An index outside the list, such as -1, clears them all. For example, index 1 with three
    // entries marks only the second.
    for (std::size_t i = 0; i < sideEntries_.size(); ++i) {
        AppStyle::setStyleState(sideEntries_[i], "selected", static_cast<int>(i) == index);
        sideEntries_[i]->setAccessibleDescription(static_cast<int>(i) == index ? "selected" : QString());
    }
}

ResponseRecords ExamFormScreen::getResponses() const {
    ResponseRecords records;
    for (const ExamItemModel &item : exam_.exam_items) {
        // Items without a record are skipped, so there can be fewer records than items, but they
        // stay in page order.
        if (item.response_log) records.push_back(item.response_log);
    }
    return records;
}

void ExamFormScreen::saveResponse() {
    // The autosave is told of every save, whatever its cause, before the save event goes out.
    autosave_->saved();
    components_.examFormBloc->add(SaveResponseEvent{getResponses(), userId_});
}

void ExamFormScreen::submit() {
    // Saving first means the latest answers are stored even if the submission fails.
    saveResponse();
    components_.examFormBloc->add(SubmitResponseEvent{getResponses(), userId_});
    submittingResponseDialog(this, components_.examFormBloc);
}

std::function<void()> ExamFormScreen::submitAction() {
    return [screen = QPointer(this)] {
        if (screen) screen->submit();
    };
}

// The countdown starts when the form is first on screen.
void ExamFormScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A later show, after hiding, does not restart the timer.
    if (started_) return;
    started_ = true;
    components_.examTimerBloc->add(ExamTimerStart{exam_, userId_});
}

void ExamFormScreen::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    // A current page that is not a question page, or no page at all, leaves focus on the screen.
    if (auto *item = qobject_cast<ExamFormItemWidget *>(tabController_->currentPage())) {
        item->answerField()->setFocus(event->reason());
    }
}

void ExamFormScreen::onWindowBlur() {
    // The blur is reported to the window bloc before saving. The bloc's answer arrives later
    // through onWindowState.
    components_.windowBloc->add(WindowBlurEvent{});
    saveResponse();
}

void ExamFormScreen::onWindowClose() { saveResponse(); }

void ExamFormScreen::onTimerState(const ExamTimerState &state) {
    // Only three timer states trigger a response; every other state is ignored here.
    if (std::holds_alternative<FifteenMinutesRemaining>(state)) {
        showExamTimeReminderSnackbar(this);
    } else if (std::holds_alternative<TimeRanOutState>(state)) {
        showTimeRanOutDialog(this, submitAction(), exam_, components_.examTimerBloc);
    } else if (std::holds_alternative<ExamTimerExtendErrorState>(state)) {
        // An extension error offers submit again, through the same guarded action.
        showInvalidExtension(this, submitAction());
    }
}

void ExamFormScreen::onWindowState(const WindowState &state) {
    if (std::holds_alternative<WindowBlurState>(state)) {
        // Answers are saved before either dialog opens. The last blur ends in the deactivate
        // dialog, which carries the submit action.
        saveResponse();
        showBlurDialog(this);
    } else if (std::holds_alternative<WindowBlurNoMoreAttempts>(state)) {
        saveResponse();
        showDeactivateDialog(this, submitAction());
    }
}

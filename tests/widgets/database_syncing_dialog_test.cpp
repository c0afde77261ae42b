/*
 * Checks the database syncing dialog against a scripted ApiBloc whose states the test emits
 * directly, so no synchronisation runs. The dialog opens as a route above one blank page, and its
 * status text, detail text, spinner and buttons are read after each emitted state. A state emitted
 * before the dialog opens must appear at once, and later states update the open dialog in place.
 * Once the dialog is closed, new states no longer reopen it, and closing leaves the bloc's own
 * state unchanged.
 */
#include "platform/navigator.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/database_syncing_dialog.h"
#include "widgets/widget_finders.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace widget_finders;

namespace {

// The application's ApiBloc, its states set by the test instead of a synchronisation.
class ScriptedApiBloc : public ApiBloc {
public:
    using Bloc<ApiEvent, ApiState>::emit;
};

struct SyncingDialogTest : ::testing::Test {
    SyncingDialogTest() {
        navigator.resize(800, 600);
        navigator.show();
        navigator.push(new QWidget);
    }

    QWidget *open() {
        // The dialog shares the test's bloc; it is read back as the top route pushed by
        // showDialog.
        navigator.showDialog(new DatabaseSyncingDialog(apiBloc), false);
        return navigator.topRoute();
    }

    // Both labels are found by object name, so renaming them in the dialog breaks these helpers.
    QString status(QWidget *dialog) const { return dialog->findChild<QLabel *>("syncStatus")->text(); }
    QString detail(QWidget *dialog) const { return dialog->findChild<QLabel *>("syncDetail")->text(); }
    // The spinner counts as turning only while present and visible; a hidden indicator left in the
    // dialog reads as not spinning.
    bool spinning(QWidget *dialog) const {
        auto *indicator = dialog->findChild<CircularProgressIndicator *>();
        return indicator && indicator->isVisible();
    }

    std::shared_ptr<ScriptedApiBloc> apiBloc = std::make_shared<ScriptedApiBloc>();
    Navigator navigator;
};

TEST_F(SyncingDialogTest, FollowsEveryStateOfTheSynchronisation) {
    apiBloc->emit(SyncingApiToLocalState{});
    QWidget *dialog = open();
    EXPECT_EQ(status(dialog), "Fetching...");
    EXPECT_TRUE(spinning(dialog));
    EXPECT_TRUE(buttonTexts(dialog).isEmpty()) << "a running synchronisation cannot be closed";

    const auto *spinner = dialog->findChild<CircularProgressIndicator *>();
    // Going by the expected detail, the three values give the step (5), the passwords secured
    // (120) and their total (6000).
    apiBloc->emit(SyncingApiToLocalState{5, 120, 6000});
    EXPECT_EQ(status(dialog), "Fetching...");
    EXPECT_EQ(detail(dialog), "Step 5 of 9: exams\nSecuring exam passwords: 120 of 6000");
    EXPECT_EQ(dialog->findChild<CircularProgressIndicator *>(), spinner) << "progress keeps the same spinner turning";
    apiBloc->emit(SyncingApiToLocalState{6});
    // With only the step given, the detail has no second line.
    EXPECT_EQ(detail(dialog), "Step 6 of 9: exam items");

    apiBloc->emit(SyncedApiToLocalState{});
    EXPECT_EQ(status(dialog), "Synced");
    EXPECT_FALSE(spinning(dialog));
    EXPECT_NE(byName(dialog, "Success"), nullptr) << "a check mark";
    EXPECT_EQ(buttonTexts(dialog), QStringList{"Close"});
    // With both counts left at their defaults the detail label is absent altogether, not merely
    // empty.
    EXPECT_EQ(dialog->findChild<QLabel *>("syncDetail"), nullptr) << "no submission was waiting: nothing to say";
}

// The submissions that were waiting for the server go out right after the tables.
TEST_F(SyncingDialogTest, SaysHowManyWaitingSubmissionsWereDeliveredAndHowManyStillWait) {
    struct Case {
        SyncedApiToLocalState state;
        const char *detail;
    };
    // Each case is {delivered, still waiting}: {3, 1} joins both phrases with a comma, and a count
    // of 1 takes the singular "submission".
    for (const Case &c : {Case{{1, 0}, "1 submission delivered"},
                          Case{{0, 2}, "2 submissions still waiting for the server"},
                          Case{{3, 1}, "3 submissions delivered, 1 submission still waiting for the server"}}) {
        apiBloc->emit(c.state);
        QWidget *dialog = open();
        EXPECT_EQ(status(dialog), "Synced");
        EXPECT_EQ(detail(dialog), c.detail);
        // Closing each dialog keeps the navigator at its single page, so the next open() again
        // reads the new dialog as the top route.
        navigator.close(dialog);
    }
}

struct FinalCase {
    ApiState state;
    const char *status;
};

class SyncingDialogFinalState : public SyncingDialogTest, public ::testing::WithParamInterface<FinalCase> {};

TEST_P(SyncingDialogFinalState, OpenedAfterTheRunShowsItsResultAtOnce) {
    // The final state is emitted before opening, so the dialog must show it from the start, with
    // no further state to trigger an update.
    apiBloc->emit(GetParam().state);
    QWidget *dialog = open();

    EXPECT_EQ(status(dialog), GetParam().status);
    EXPECT_NE(byName(dialog, "Error"), nullptr) << "an error icon";
    EXPECT_EQ(buttonTexts(dialog), QStringList{"Close"});
}

// The initial state, with no run to report, is expected to read as a plain "Failed" with the error
// icon.
INSTANTIATE_TEST_SUITE_P(
    States, SyncingDialogFinalState,
    ::testing::Values(
        FinalCase{SyncApiToLocalFailedState{"Failed to sync from the api: Exception: No Internet Connection."},
                  "Failed to sync from the api: Exception: No Internet Connection."},
        FinalCase{ApiInitialState{}, "Failed"}));

TEST_F(SyncingDialogTest, OnlyItsCloseButtonClosesItAndNothingElseHappens) {
    apiBloc->emit(SyncApiToLocalFailedState{"Failed to sync from the api: Exception: boom"});
    QWidget *dialog = open();

    clickBeside(&navigator);
    EXPECT_EQ(navigator.topRoute(), dialog);

    QTest::mouseClick(button(dialog, "Close"), Qt::LeftButton);
    EXPECT_EQ(navigator.routeCount(), 1);
    // Close only pops the route; the bloc keeps its failed state.
    EXPECT_TRUE(std::holds_alternative<SyncApiToLocalFailedState>(apiBloc->state()));

    apiBloc->emit(SyncedApiToLocalState{});  // a closed dialog no longer follows the component
    EXPECT_EQ(navigator.routeCount(), 1);
}

}  // namespace

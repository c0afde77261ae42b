/*
 * Turns each ApiBloc state into what a StatusDialog shows: a spinner with a step-by-step detail
 * line while a synchronisation runs, then a success or error icon with a Close button. The dialog
 * renders the bloc's current state when it is built and then every state the bloc emits. It keeps
 * a guarded pointer to the detail label, so running updates change only that label's text.
 * databaseSyncingDialog opens the dialog through the widget's Navigator with the application's
 * bloc, and does nothing if either is missing.
 */
#include "widgets/database_syncing_dialog.h"

#include "app_style.h"
#include "marevo_app.h"
#include "platform/navigator.h"
#include "widgets/circular_progress_indicator.h"

namespace {

constexpr int iconSize = 48;

// Where a running synchronisation is, so that a first start of a large school is
// never a silent wait.
QString progressText(const SyncingApiToLocalState &state) {
    // The names follow the steps in order and are indexed by the step minus 1, after the step is
    // clamped to totalSteps.
    static const char *const steps[] = {"users",          "students",     "class memberships",
                                        "classes",        "exams",        "exam items",
                                        "school periods", "school years", "student credentials"};
    // Before the first step, at 0 or less, only the connection check is reported.
    if (state.step <= 0) return "Checking the connection";
    QString text = QString("Step %1 of %2: %3")
                       .arg(state.step)
                       .arg(SyncingApiToLocalState::totalSteps)
                       .arg(steps[std::min(state.step, SyncingApiToLocalState::totalSteps) - 1]);
    // The hashing line is added only once there are passwords to hash, for example "Securing exam
    // passwords: 40 of 120" on a second line.
    if (state.passwordsToHash > 0) {
        text += QString("\nSecuring exam passwords: %1 of %2").arg(state.passwordsHashed).arg(state.passwordsToHash);
    }
    return text;
}

// What became of the submissions that were waiting for the server; nothing when none was.
QString deliveryText(const SyncedApiToLocalState &state) {
    QStringList parts;
    // For example, 1 delivered and 3 waiting gives "1 submission delivered, 3 submissions still
    // waiting for the server". With both at zero the text is empty, and showResult then adds no
    // detail label.
    const auto count = [](int n) { return n == 1 ? QString("1 submission") : QString("%1 submissions").arg(n); };
    if (state.submissionsDelivered > 0) parts << count(state.submissionsDelivered) + " delivered";
    if (state.submissionsWaiting > 0) parts << count(state.submissionsWaiting) + " still waiting for the server";
    return parts.join(", ");
}

}  // namespace

DatabaseSyncingDialog::DatabaseSyncingDialog(const std::shared_ptr<ApiBloc> &apiBloc, QWidget *parent)
    : StatusDialog(parent) {
    setObjectName("databaseSyncingDialog");
    // A dialog opened after the synchronisation ended shows the final state at once.
    render(apiBloc->state());
    apiBloc->listen(this, [this](const ApiState &state) { render(state); });
}

void DatabaseSyncingDialog::render(const ApiState &state) {
    if (const auto *syncing = std::get_if<SyncingApiToLocalState>(&state)) {
        // Progress updates only change the detail line; the spinner keeps turning.
        if (!progress_) {
            auto *detail = new QLabel;
            detail->setObjectName("syncDetail");
            detail->setAlignment(Qt::AlignCenter);
            showStatus(new CircularProgressIndicator(iconSize), "Fetching...", {}, detail)->setObjectName("syncStatus");
            progress_ = detail;
        }
        progress_->setText(progressText(*syncing));
        return;
    }
    // Any other state ends the running view: clearing the pointer makes a later syncing state
    // build a fresh spinner and detail label.
    progress_ = nullptr;
    if (const auto *synced = std::get_if<SyncedApiToLocalState>(&state)) {
        showResult(MaterialIcon::CheckCircle, AppStyle::successColor, "Success", "Synced", deliveryText(*synced));
    } else if (const auto *failed = std::get_if<SyncApiToLocalFailedState>(&state)) {
        showResult(MaterialIcon::ErrorOutline, AppStyle::errorColor, "Error", QString::fromStdString(failed->message));
    } else {
        showResult(MaterialIcon::ErrorOutline, AppStyle::errorColor, "Error", "Failed");
    }
}

void DatabaseSyncingDialog::showResult(MaterialIcon icon, const char *color, const QString &name, const QString &text,
                                       const QString &detail) {
    QLabel *below = nullptr;
    if (!detail.isEmpty()) {
        below = new QLabel(detail);
        below->setObjectName("syncDetail");
        below->setAlignment(Qt::AlignCenter);
        below->setWordWrap(true);
    }
    showStatus(statusIcon(icon, color, name), text, [this] {
        if (auto *navigator = Navigator::of(this)) navigator->close(this);
    }, below)->setObjectName("syncStatus");
}

void databaseSyncingDialog(QWidget *context) {
    auto *navigator = Navigator::of(context);
    const MarevoApp *app = MarevoApp::of(context);
    if (navigator && app) navigator->showDialog(new DatabaseSyncingDialog(app->apiBloc), false);
}

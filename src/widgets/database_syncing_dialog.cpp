#include "widgets/database_syncing_dialog.h"

#include "app_style.h"
#include "marevo_app.h"
#include "platform/navigator.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/material_icon.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int iconSize = 48;

// Where a running synchronisation is, so that a first start of a large school is
// never a silent wait.
QString progressText(const SyncingApiToLocalState &state) {
    static const char *const steps[] = {"users",         "students",       "class memberships",
                                        "classes",       "exams",          "exam items",
                                        "school periods", "school years",  "student credentials"};
    if (state.step <= 0) return "Checking the connection";
    QString text = QString("Step %1 of %2: %3").arg(state.step).arg(SyncingApiToLocalState::totalSteps).arg(
        steps[std::min(state.step, SyncingApiToLocalState::totalSteps) - 1]);
    if (state.passwordsToHash > 0) {
        text += QString("\nSecuring exam passwords: %1 of %2").arg(state.passwordsHashed).arg(state.passwordsToHash);
    }
    return text;
}

QLabel *iconLabel(MaterialIcon icon, const char *color, const QString &name) {
    auto *label = new QLabel;
    label->setPixmap(materialIcon(icon, QColor(color)).pixmap(iconSize, iconSize));
    label->setAccessibleName(name);
    return label;
}

}  // namespace

DatabaseSyncingDialog::DatabaseSyncingDialog(const std::shared_ptr<ApiBloc> &apiBloc, QWidget *parent)
    : DialogFrame({}, {}, parent) {
    setObjectName("databaseSyncingDialog");
    // A dialog opened after the synchronisation ended shows the final state at once.
    render(apiBloc->state());
    apiBloc->listen(this, [this](const ApiState &state) { render(state); });
}

void DatabaseSyncingDialog::render(const ApiState &state) {
    if (const auto *syncing = std::get_if<SyncingApiToLocalState>(&state)) {
        // Progress updates only change the detail line; the spinner keeps turning.
        if (!progress_) progress_ = showStatus(new CircularProgressIndicator(iconSize), "Fetching...", false);
        progress_->setText(progressText(*syncing));
        progress_->show();
        return;
    }
    progress_ = nullptr;
    if (std::holds_alternative<SyncedApiToLocalState>(state)) {
        showStatus(iconLabel(MaterialIcon::CheckCircle, AppStyle::successColor, "Success"), "Synced", true);
    } else if (const auto *failed = std::get_if<SyncApiToLocalFailedState>(&state)) {
        showStatus(iconLabel(MaterialIcon::ErrorOutline, AppStyle::errorColor, "Error"),
                   QString::fromStdString(failed->message), true);
    } else {
        showStatus(iconLabel(MaterialIcon::ErrorOutline, AppStyle::errorColor, "Error"), "Failed", true);
    }
}

QLabel *DatabaseSyncingDialog::showStatus(QWidget *indicator, const QString &text, bool closable) {
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(16);
    column->addWidget(indicator, 0, Qt::AlignHCenter);

    QLabel *status = makeText(text);
    status->setObjectName("syncStatus");
    status->setAlignment(Qt::AlignCenter);
    column->addWidget(status);

    // The finer progress line under the status, shown while the synchronisation runs.
    auto *detail = new QLabel;
    detail->setObjectName("syncDetail");
    detail->setAlignment(Qt::AlignCenter);
    detail->hide();
    column->addWidget(detail);
    setBody(body);

    clearButtons();
    if (closable) {
        QPushButton *close = addButton("Close", [this] {
            if (auto *navigator = Navigator::of(this)) navigator->close(this);
        });
        close->setFocus(Qt::OtherFocusReason);
    }
    return detail;
}

void databaseSyncingDialog(QWidget *context) {
    auto *navigator = Navigator::of(context);
    const MarevoApp *app = MarevoApp::of(context);
    if (navigator && app) navigator->showDialog(new DatabaseSyncingDialog(app->apiBloc), false);
}

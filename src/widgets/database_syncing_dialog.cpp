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
    if (std::holds_alternative<SyncingApiToLocalState>(state)) {
        showStatus(new CircularProgressIndicator(iconSize), "Fetching...", false);
    } else if (std::holds_alternative<SyncedApiToLocalState>(state)) {
        showStatus(iconLabel(MaterialIcon::CheckCircle, AppStyle::successColor, "Success"), "Synced", true);
    } else if (const auto *failed = std::get_if<SyncApiToLocalFailedState>(&state)) {
        showStatus(iconLabel(MaterialIcon::ErrorOutline, AppStyle::errorColor, "Error"),
                   QString::fromStdString(failed->message), true);
    } else {
        showStatus(iconLabel(MaterialIcon::ErrorOutline, AppStyle::errorColor, "Error"), "Failed", true);
    }
}

void DatabaseSyncingDialog::showStatus(QWidget *indicator, const QString &text, bool closable) {
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(16);
    column->addWidget(indicator, 0, Qt::AlignHCenter);

    QLabel *status = makeText(text);
    status->setObjectName("syncStatus");
    status->setAlignment(Qt::AlignCenter);
    column->addWidget(status);

    // Room for a finer progress line under the status (step and hashing progress);
    // no state carries one yet, so it stays hidden.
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
}

void databaseSyncingDialog(QWidget *context) {
    auto *navigator = Navigator::of(context);
    const MarevoApp *app = MarevoApp::of(context);
    if (navigator && app) navigator->showDialog(new DatabaseSyncingDialog(app->apiBloc), false);
}

#pragma once

#include "blocs/api/api_bloc.h"
#include "widgets/status_dialog.h"

#include <QLabel>
#include <QPointer>

#include <memory>

// Shows how the synchronisation of the local database goes, following every
// state of the ApiBloc: an indicator, "Fetching..." and the step while it runs,
// then its result with a "Close" button that only closes the dialog.
class DatabaseSyncingDialog : public StatusDialog {
    Q_OBJECT
public:
    explicit DatabaseSyncingDialog(const std::shared_ptr<ApiBloc> &apiBloc, QWidget *parent = nullptr);

private:
    void render(const ApiState &state);
    void showResult(MaterialIcon icon, const char *color, const QString &name, const QString &text,
                    const QString &detail = {});

    QPointer<QLabel> progress_;  // set while the dialog shows a running synchronisation
};

// Opens DatabaseSyncingDialog over the page of `context`, following the ApiBloc of
// the application; only its own "Close" button closes it. Returns at once.
void databaseSyncingDialog(QWidget *context);

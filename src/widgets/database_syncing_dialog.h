#pragma once

#include "blocs/api/api_bloc.h"
#include "widgets/dialog_frame.h"

#include <QLabel>
#include <QPointer>

#include <memory>

// Shows how the synchronisation of the local database goes, following every
// state of the ApiBloc: an indicator and "Fetching..." while it runs, then its
// result with a "Close" button that only closes the dialog.
class DatabaseSyncingDialog : public DialogFrame {
    Q_OBJECT
public:
    explicit DatabaseSyncingDialog(const std::shared_ptr<ApiBloc> &apiBloc, QWidget *parent = nullptr);

private:
    void render(const ApiState &state);
    // Builds the dialog's content; returns its (hidden) progress line.
    QLabel *showStatus(QWidget *indicator, const QString &text, bool closable);

    QPointer<QLabel> progress_;  // set while the content shows a running synchronisation
};

// Opens DatabaseSyncingDialog over the page of `context`, following the ApiBloc of
// the application; only its own "Close" button closes it. Returns at once.
void databaseSyncingDialog(QWidget *context);

#pragma once

#include "blocs/api/api_bloc.h"
#include "blocs/auth/auth_bloc.h"
#include "blocs/class_list_student/class_list_student_bloc.h"
#include "data/database/database_helper.h"
#include "marevo_app.h"
#include "support/coroutine_runner.h"

#include <QLabel>
#include <QVBoxLayout>

namespace reliability {

// The application as the start-up sequence builds it, in this process with real
// widgets: its three components, the synchronisation queued, the login route.
class InProcessApp {
public:
    InProcessApp() {
        auto *layout = new QVBoxLayout(&window_);
        layout->setContentsMargins(0, 0, 0, 0);
        auto apiBloc = std::make_shared<ApiBloc>();
        apiBloc->add(SyncApiToLocalEvent{});
        app_ = new MarevoApp(std::make_shared<AuthBloc>(std::make_shared<AuthRepository>(DatabaseHelper::instance())),
                             apiBloc, std::make_shared<ClassListStudentBloc>());
        layout->addWidget(app_);
        window_.resize(1280, 800);
        window_.show();
    }
    ~InProcessApp() { DatabaseHelper::instance().waitForPendingWrites(10000); }

    // The result the synchronisation dialog shows once it has one, else empty.
    QString syncResult() const {
        auto *status = app_->findChild<QLabel *>("syncStatus");
        if (!status || !status->isVisible() || status->text() == "Fetching...") return {};
        return status->text();
    }
    QString awaitSyncResult(int timeoutMs = 30000) const {
        test_support::waitUntil([this] { return !syncResult().isEmpty(); }, timeoutMs);
        return syncResult();
    }
    MarevoApp *app() const { return app_; }

private:
    QWidget window_;
    MarevoApp *app_;
};

}  // namespace reliability

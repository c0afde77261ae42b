#include "app_style.h"
#include "blocs/api/api_bloc.h"
#include "blocs/auth/auth_bloc.h"
#include "blocs/class_list_student/class_list_student_bloc.h"
#include "check/command_line_options.h"
#include "data/database/database_helper.h"
#include "data/repositories/submission_delivery.h"
#include "marevo_app.h"
#include "platform/diagnostics.h"
#include "platform/http_overrides.h"
#include "platform/instance_lock.h"
#include "platform/settings.h"
#include "platform/sqlite_connection.h"
#include "platform/window_control.h"
#include "platform/zoom.h"
#include "widgets/already_running_window.h"
#include "widgets/app_logo.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace {
// Answers that were asked to be stored get this long to reach the disk after the window closes.
constexpr int pendingWritesTimeoutMs = 5000;
constexpr int redeliveryIntervalMs = 3 * 60 * 1000;
}

int main(int argc, char *argv[]) {
    if (const auto answered = answerCommandLine(argc, argv)) {
        // As at the end of the app: the answer is out; no static destructor is waited for.
        std::fflush(nullptr);
        std::_Exit(*answered);
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("Marevo");
    // The logo and the fonts, the login screen's longest waits, are read on other cores while it is built.
    app_logo::preload();
    AppStyle::preloadFonts();
    QApplication::setApplicationVersion(MAREVO_VERSION);
    AppStyle::apply(application);

    // One Marevo per working directory: a second one would share the database and the answers.
    const InstanceLock instanceLock(QDir::current().absoluteFilePath("marevo.lock").toStdString());
    if (instanceLock.state() == InstanceLock::State::heldElsewhere) {
        std::fprintf(stderr, "Marevo is already running in %s\n", qPrintable(QDir::currentPath()));
        return showAlreadyRunningWindow(QDir::currentPath());
    }
    if (instanceLock.state() == InstanceLock::State::unavailable) {
        // A folder that cannot take the mark (read-only, full) is no sign of another
        // Marevo; the app starts and its synchronisation reports what is wrong there.
        printDiagnostic("Cannot write marevo.lock in " + QDir::currentPath().toStdString());
    }

    // The working directory is the installation's profile: settings and database live there.
    Settings::setCurrent(Settings::load(QDir::current().absoluteFilePath(Settings::fileName).toStdString()));
    const auto *settings = std::get_if<Settings>(&Settings::current());
    MyHttpOverrides::install(settings ? settings->caFile : std::string(), settings ? settings->proxy : std::string());

    try {
        SqliteConnection::checkEngine();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Marevo cannot start: the SQLite library cannot be used: %s\n", e.what());
        return 1;
    }
    DatabaseHelper::setDirectory(QDir::current().absoluteFilePath("databases").toStdString());

    QWidget window;
    window.setWindowTitle("Marevo");
    auto *windowLayout = new QVBoxLayout(&window);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    Zoom::instance().install(&window);
    WindowControl::instance().prepare(&window, [] {
        WindowControl::instance().show();
        WindowControl::instance().focus();
    });

    auto authRepository = std::make_shared<AuthRepository>(DatabaseHelper::instance());
    auto authBloc = std::make_shared<AuthBloc>(authRepository);
    auto apiBloc = std::make_shared<ApiBloc>();
    auto classListStudentBloc = std::make_shared<ClassListStudentBloc>();
    // Submissions the server has not accepted yet go out again after the synchronisation
    // (which sends them first) and then every few minutes while Marevo runs.
    QTimer redelivery;
    redelivery.setInterval(redeliveryIntervalMs);
    QObject::connect(&redelivery, &QTimer::timeout, [] { SubmissionDelivery::instance().deliverPending(); });
    apiBloc->listen(&window, [&redelivery](const ApiState &state) {
        // Whoever looks after the computer finds a failed synchronisation's reason in the output too.
        if (const auto *failed = std::get_if<SyncApiToLocalFailedState>(&state)) printDiagnostic(failed->message);
        if (!std::holds_alternative<SyncingApiToLocalState>(state)) redelivery.start();
    });
    // Added as the window is first exposed: the handler, and the certificates its first request
    // loads (which keep a core busy for a while), run once the first frame is on screen, and
    // before the syncing dialog that frame opens.
    WindowControl::instance().whenFirstExposed([apiBloc] { apiBloc->add(SyncApiToLocalEvent{}); });

    windowLayout->addWidget(new MarevoApp(authBloc, apiBloc, classListStudentBloc));

    // The application ends once the window has closed and the work it left running is done.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&WindowControl::instance(), &WindowControl::drained, &application, &QCoreApplication::quit);

    const int status = QApplication::exec();
    DatabaseHelper::instance().waitForPendingWrites(pendingWritesTimeoutMs);
    // Every write asked for is on disk now. Leave without the static destructors, which
    // would wait for background work nobody needs any more (password hashing, say).
    std::fflush(nullptr);
    std::_Exit(status);
}

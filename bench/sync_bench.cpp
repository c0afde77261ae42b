// Measures, in one run against the demo server serving a large school on loopback:
// a first and a second synchronisation through the app's own code, a sign-in, and
// the start of the real binary; each next to its floor measured in the same run.
//   sync_bench [--scale F (default 1)] [--cost N (default 10)] [--marevo PATH] [--no-startup | --startup-only]
#include "bcrypt_floor.h"
#include "blocs/api/api_bloc.h"
#include "blocs/auth/auth_bloc.h"
#include "event_loop_stall.h"
#include "first_frame.h"
#include "large_school.h"
#include "peak_memory.h"
#include "profiler_control.h"
#include "platform/http_overrides.h"
#include "school_server_process.h"
#include "support/coroutine_runner.h"
#include "support/temp_workdir.h"
#include "table_bodies.h"
#include "virtual_display.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// By default every phase runs, including start-up. --startup-only clears `synchronisations`, and
// measureAll then only measures start-up.
struct Options {
    double scale = 1;
    int cost = 10;
    QString marevo;
    bool startup = true;
    bool synchronisations = true;
};

// The real binary is looked for in ../src beside this program unless --marevo names it. An unknown
// argument, or a flag lacking its value, prints the usage and exits with 2.
Options parseOptions(const QStringList &arguments) {
    Options options;
    options.marevo = QApplication::applicationDirPath() + "/../src/marevo";
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == "--scale" && i + 1 < arguments.size()) options.scale = arguments[++i].toDouble();
        else if (a == "--cost" && i + 1 < arguments.size()) options.cost = arguments[++i].toInt();
        else if (a == "--marevo" && i + 1 < arguments.size()) options.marevo = arguments[++i];
        else if (a == "--no-startup") options.startup = false;
        else if (a == "--startup-only") options.synchronisations = false;
        else {
            std::fprintf(stderr, "usage: sync_bench [--scale F] [--cost N] [--marevo PATH] [--no-startup | --startup-only]\n");
            std::exit(2);
        }
    }
    return options;
}

struct Phase {
    double seconds;
    double stallMs;
};

// Runs `start`, then the event loop until `finished` holds; times both and the stall.
template <class Start, class Finished>
Phase timed(Start start, Finished finished) {
    EventLoopStall stall;
    QElapsedTimer clock;
    clock.start();
    stall.start();
    start();
    test_support::waitUntil(finished, 3'600'000);
    return {clock.nsecsElapsed() / 1e9, stall.stop()};
}

// Each call uses a fresh ApiBloc and waits for either the synced or the failed state; a failure
// ends the program with 1.
Phase synchronise() {
    auto bloc = std::make_shared<ApiBloc>();
    const Phase phase = timed([&] { bloc->add(SyncApiToLocalEvent{}); }, [&] {
        return std::holds_alternative<SyncedApiToLocalState>(bloc->state()) ||
               std::holds_alternative<SyncApiToLocalFailedState>(bloc->state());
    });
    if (const auto *failed = std::get_if<SyncApiToLocalFailedState>(&bloc->state())) {
        std::fprintf(stderr, "synchronisation failed: %s\n", failed->message.c_str());
        std::exit(1);
    }
    return phase;
}

// Any state other than the initial one ends the wait. Only the logged-in state counts as success;
// any other exits with 1.
Phase signIn() {
    auto bloc = std::make_shared<AuthBloc>(std::make_shared<AuthRepository>(DatabaseHelper::instance()));
    const Phase phase = timed(
        [&] {
            bloc->add(LoginEvent{std::string(large_school::signInUsername), std::string(large_school::signInPassword)});
        },
        [&] { return !std::holds_alternative<AuthInitialState>(bloc->state()); });
    if (!std::holds_alternative<AuthLoggedInState>(bloc->state())) {
        std::fprintf(stderr, "the sign-in failed\n");
        std::exit(1);
    }
    return phase;
}

// A working directory for the real binary, pointed at the server.
QString prepareInstallation(const QString &directory, const Settings &settings) {
    // Writes the server and security settings the real binary reads at start, into marevo.ini in
    // its working directory.
    QFile ini(directory + "/marevo.ini");
    if (!ini.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write marevo.ini");
    ini.write(QString("[server]\nbase_url = %1\napi_key = %2\nconnectivity_host = %3\nca_file = %4\n"
                      "[security]\nbcrypt_cost = %5\n")
                  .arg(QString::fromStdString(settings.baseUrl), QString::fromStdString(settings.apiKey),
                       QString::fromStdString(settings.connectivityHost), QString::fromStdString(settings.caFile))
                  .arg(settings.bcryptCost)
                  .toUtf8());
    return directory;
}

// The median of `runs` measurements of each program, taken in turn.
std::pair<first_frame::Timing, first_frame::Timing> startupTimings(const QString &minimal, const QString &marevo,
                                                                   const QString &installation) {
    // Taking minimal and marevo runs in turn spreads any drift of the machine over both programs
    // alike.
    constexpr int runs = 5;
    VirtualDisplay display;
    std::vector<first_frame::Timing> minimalRuns, marevoRuns;
    for (int i = 0; i < runs; ++i) {
        minimalRuns.push_back(first_frame::measure(display.name(), minimal, {}, installation));
        marevoRuns.push_back(first_frame::measure(display.name(), marevo, {}, installation));
    }
    // The sort orders runs by seconds only, so with 5 runs index 2 is the median run, and its
    // peakMiB comes from that same run.
    const auto median = [](std::vector<first_frame::Timing> timings) {
        std::sort(timings.begin(), timings.end(), [](auto a, auto b) { return a.seconds < b.seconds; });
        return timings[timings.size() / 2];
    };
    return {median(minimalRuns), median(marevoRuns)};
}

void row(const char *what, double value, double floor, double limit) {
    // For example, measured 1.2 s against a floor of 1.0 s gives a ratio of 1.20, which meets a
    // limit of 1.5.
    const double ratio = value / floor;
    std::printf("%-44s %10.3f %10.3f %8.2f %8.2f  %s\n", what, value, floor, ratio, limit,
                ratio <= limit ? "met" : "MISSED");
}

// Prints the start-up row; returns the minimal window's peak memory at its first frame.
double reportStartup(const Options &options, const Settings &settings, const std::string &workdir) {
    // minimal_window is expected in the same directory as this program.
    QDir(QString::fromStdString(workdir)).mkpath("installation");
    const QString installation = prepareInstallation(QString::fromStdString(workdir + "/installation"), settings);
    const auto [minimal, marevo] =
        startupTimings(QApplication::applicationDirPath() + "/minimal_window", options.marevo, installation);
    row("start to first frame / minimal window", marevo.seconds, minimal.seconds, 1.5);
    std::printf("  peak memory at first frame: marevo %.1f MiB, minimal window %.1f MiB\n", marevo.peakMiB,
                minimal.peakMiB);
    return minimal.peakMiB;
}

int measureAll(const Options &options) {
    // The server is started first; its port and CA file decide the Settings every later phase
    // uses.
    SchoolServerProcess server(QApplication::applicationFilePath(), options.scale);
    const Settings settings = server.settings(options.cost);
    Settings::setCurrent(settings);
    // The settings are made current and the CA installed before any request, so the app's code
    // reaches the loopback server over TLS.
    MyHttpOverrides::install(settings.caFile);
    test_support::TempWorkdir workdir;
    if (!options.synchronisations) {
        reportStartup(options, settings, workdir.path());
        return 0;
    }

    const large_school::Counts counts = large_school::countsAt(options.scale);
    // Three password hashes per exam: each exam carries a reopen, an extension and an exam
    // password.
    const int hashes = 3 * counts.exams;
    const Phase first = synchronise();
    const double bcryptFloor = bcryptFloorSeconds(hashes, options.cost);

    // Resetting VmHWM to the present resident size lets the peak read after the second
    // synchronisation belong to that phase alone. ProfiledPhase limits perf to the same phase.
    peak_memory::reset();
    const double residentBeforeMiB = peak_memory::mebibytes("VmRSS");
    const Phase second = [] {
        ProfiledPhase profiled;
        return synchronise();
    }();
    const double secondPeakMiB = peak_memory::mebibytes();

    const Phase login = signIn();

    // The floors are measured after the app's phases, on the same bodies.
    TableBodies bodies;
    const double parseSeconds = bodies.parse();
    const double parseAgainSeconds = bodies.parseAgain();
    const auto parsed = bodies.parsed();
    const double insertSeconds = insert_floors::preparedStatementSeconds(parsed, workdir.path() + "/floor.db");
    const double shellSeconds = insert_floors::sqliteShellSeconds(parsed, workdir.path());

    std::printf("large school x%g: %d users, %d students, %d memberships, %d classes, %d exams, %d items; "
                "bodies %.1f MiB (largest %.1f MiB); bcrypt cost %d on %d cores\n\n",
                options.scale, counts.users, counts.students, counts.memberships, counts.classes, counts.exams,
                counts.items, bodies.totalBytes() / 1048576.0, bodies.largestBytes() / 1048576.0, options.cost,
                QThread::idealThreadCount());
    std::printf("%-44s %10s %10s %8s %8s\n", "seconds", "measured", "floor", "ratio", "target");
    row("first synchronisation / bcrypt floor", first.seconds, bcryptFloor, 1.15);
    row("second synchronisation / (parse + insert)", second.seconds, parseSeconds + insertSeconds, 1.5);
    row("second synchronisation / sqlite3 .import", second.seconds, shellSeconds, 0.5);
    std::printf("  floors: simdjson parse %.3f s (again, buffers in place: %.3f s), prepared-statement insert %.3f s, "
                "sqlite3 shell .import %.3f s\n",
                parseSeconds, parseAgainSeconds, insertSeconds, shellSeconds);

    // Without start-up, minimalMiB stays 0 and the memory target is three times the largest body
    // alone.
    const double minimalMiB = options.startup ? reportStartup(options, settings, workdir.path()) : 0;

    std::printf("\n%-44s %10s %10s\n", "largest stall of the UI event loop", "ms", "target");
    for (const auto &[what, phase] : {std::pair{"first synchronisation", first}, std::pair{"second synchronisation", second},
                                      std::pair{"sign-in", login}}) {
        std::printf("%-44s %10.2f %10.2f  %s\n", what, phase.stallMs, 16.0, phase.stallMs <= 16 ? "met" : "MISSED");
    }
    std::printf("sign-in took %.3f s\n", login.seconds);

    // For example, a largest body of 20 MiB and a minimal window of 40 MiB give a target of 3 × 20
    // + 40 = 100 MiB.
    const double memoryLimit = 3 * bodies.largestBytes() / 1048576.0 + minimalMiB;
    std::printf("\npeak memory during the second synchronisation: %.1f MiB (target %.1f MiB = 3 x largest body%s)  %s\n",
                secondPeakMiB, memoryLimit, options.startup ? " + minimal window" : ", no window measured",
                secondPeakMiB <= memoryLimit ? "met" : "MISSED");
    std::printf("  resident before it: %.1f MiB\n", residentBeforeMiB);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    // The child mode is checked before any QApplication is made, so the server process never
    // creates one.
    if (argc == 4 && std::strcmp(argv[1], "--serve") == 0) return SchoolServerProcess::serve(std::atof(argv[2]), argv[3]);
    QApplication application(argc, argv);
    try {
        return measureAll(parseOptions(QApplication::arguments()));
    } catch (const std::exception &e) {
        // Caught, so that the server and display processes are stopped on the way out.
        std::fprintf(stderr, "sync_bench: %s\n", e.what());
        return 1;
    }
}

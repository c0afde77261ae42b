// Times a first and a second synchronisation against the demo server on loopback
// and prints the event loop's largest stall during each.
//   sync_bench [new exams (default 200)] [bcrypt cost (default 10)]
#include "blocs/api/api_bloc.h"
#include "event_loop_stall.h"
#include "support/coroutine_runner.h"
#include "support/school_server.h"
#include "support/temp_workdir.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

double synchronise(EventLoopStall &stall, double &seconds) {
    auto bloc = std::make_shared<ApiBloc>();
    QElapsedTimer clock;
    clock.start();
    stall.start();
    bloc->add(SyncApiToLocalEvent{});
    test_support::waitUntil([&] { return !std::holds_alternative<SyncingApiToLocalState>(bloc->state()) &&
                                         !std::holds_alternative<ApiInitialState>(bloc->state()); },
                            3'600'000);
    const double stallMs = stall.stop();
    seconds = clock.nsecsElapsed() / 1e9;
    if (const auto *failed = std::get_if<SyncApiToLocalFailedState>(&bloc->state())) {
        std::fprintf(stderr, "synchronisation failed: %s\n", failed->message.c_str());
        std::exit(1);
    }
    return stallMs;
}

}  // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    const int exams = argc > 1 ? std::atoi(argv[1]) : 200;
    const int cost = argc > 2 ? std::atoi(argv[2]) : 10;

    test_support::SchoolServer server;
    Settings settings = server.settings();
    settings.bcryptCost = cost;
    settings.requestTimeoutMs = 600'000;
    server.useSettings(settings);
    Json rows = Json::array();
    for (int i = 1; i <= exams; ++i) {
        rows.push_back({{"id", i}, {"classlist_id", 10}, {"term", "Exam " + std::to_string(i)},
                        {"exam_password", "open-" + std::to_string(i)}, {"reopen_password", "again-" + std::to_string(i)},
                        {"extension_password", "more-" + std::to_string(i)}});
    }
    server->setTable("exams", rows);
    test_support::TempWorkdir workdir;

    EventLoopStall stall;
    double firstSeconds = 0, secondSeconds = 0;
    const double firstStall = synchronise(stall, firstSeconds);
    const double secondStall = synchronise(stall, secondSeconds);

    std::printf("%-28s %10s %16s\n", "synchronisation", "seconds", "largest stall ms");
    std::printf("%-28s %10.3f %16.2f\n", ("first (" + std::to_string(exams * 3) + " hashes, cost " +
                                          std::to_string(cost) + ")").c_str(), firstSeconds, firstStall);
    std::printf("%-28s %10.3f %16.2f\n", "second (no new exam)", secondSeconds, secondStall);
    return 0;
}

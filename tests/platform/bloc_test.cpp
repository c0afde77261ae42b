#include "platform/bloc.h"
#include "support/coroutine_runner.h"

#include <QCoroTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

struct Wait {
    std::string name;
    int ms;
};
using TestEvent = std::variant<Wait>;
struct Idle {};
struct Step {
    std::string text;
};
using TestState = std::variant<Idle, Step>;

// Emits "<name> start", waits, then emits "<name> end".
class TestBloc : public Bloc<TestEvent, TestState> {
public:
    TestBloc() : Bloc(Idle{}) {}
    std::vector<std::string> trail;  // written by the handler after its wait

protected:
    QCoro::Task<> handle(TestEvent event) override {
        const Wait wait = std::get<Wait>(event);
        emit(Step{wait.name + " start"});
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(wait.ms);
        co_await timer;
        trail.push_back(wait.name);
        emit(Step{wait.name + " end"});
    }
};


struct Recorder : QObject {
    std::vector<std::string> seen;
    void attach(TestBloc &bloc) {
        bloc.listen(this, [this](const TestState &state) {
            if (auto *step = std::get_if<Step>(&state)) seen.push_back(step->text);
        });
    }
};

TEST(Bloc, HandlersStartInOrderOnALaterTurnAndInterleaveAtWaits) {
    auto bloc = std::make_shared<TestBloc>();
    Recorder recorder;
    recorder.attach(*bloc);

    bloc->add(Wait{"slow", 60});
    bloc->add(Wait{"fast", 5});
    EXPECT_TRUE(recorder.seen.empty()) << "add must return before the handler starts";

    ASSERT_TRUE(test_support::waitUntil([&] { return recorder.seen.size() == 4; }));
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"slow start", "fast start", "fast end", "slow end"}));
}

TEST(Bloc, EveryEmitReachesEveryListenerEvenWhenEqual) {
    auto bloc = std::make_shared<TestBloc>();
    Recorder first, second;
    first.attach(*bloc);
    second.attach(*bloc);

    bloc->add(Wait{"same", 1});
    bloc->add(Wait{"same", 1});

    ASSERT_TRUE(test_support::waitUntil([&] { return first.seen.size() == 4; }));
    EXPECT_EQ(first.seen, (std::vector<std::string>{"same start", "same start", "same end", "same end"}));
    EXPECT_EQ(second.seen, first.seen);
    EXPECT_EQ(std::get<Step>(bloc->state()).text, "same end");
}

TEST(Bloc, ADestroyedListenerIsDropped) {
    auto bloc = std::make_shared<TestBloc>();
    auto gone = std::make_unique<Recorder>();
    gone->attach(*bloc);
    Recorder kept;
    kept.attach(*bloc);
    gone.reset();

    bloc->add(Wait{"x", 1});
    ASSERT_TRUE(test_support::waitUntil([&] { return kept.seen.size() == 2; }));
}

TEST(Bloc, AClosedComponentDeliversNothingAndItsRunningHandlerOutlivesTheOwner) {
    auto bloc = std::make_shared<TestBloc>();
    std::weak_ptr<TestBloc> weak = bloc;
    Recorder recorder;
    recorder.attach(*bloc);

    bloc->add(Wait{"late", 30});
    ASSERT_TRUE(test_support::waitUntil([&] { return recorder.seen.size() == 1; }));
    bloc->close();
    bloc.reset();  // the owner lets go while the handler waits

    ASSERT_FALSE(weak.expired()) << "the running handler keeps its component alive";
    ASSERT_TRUE(test_support::waitUntil([&] { return weak.expired(); }));
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"late start"}));
}

TEST(Bloc, EventsAddedAfterCloseNeverRun) {
    auto bloc = std::make_shared<TestBloc>();
    Recorder recorder;
    recorder.attach(*bloc);
    bloc->add(Wait{"queued", 1});
    bloc->close();
    bloc->add(Wait{"after", 1});

    test_support::waitUntil([] { return false; }, 50);
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_TRUE(bloc->trail.empty());
}

TEST(Bloc, CloseStopsTheComponentsTimers) {
    struct Ticking : TestBloc {
        QPointer<QTimer> start() {
            auto *timer = new QTimer(timerParent());
            timer->start(1);
            return timer;
        }
    };
    auto bloc = std::make_shared<Ticking>();
    QPointer<QTimer> timer = bloc->start();
    ASSERT_TRUE(timer->isActive());
    bloc->close();
    EXPECT_TRUE(timer.isNull() || !timer->isActive());
}

}  // namespace

/*
 * Tests ExamTimerBloc and WindowBloc by recording each state they emit as a short string. The
 * fixture pins Clock to a fixed time and writes exam row 1 to the database the timer reads. send
 * adds one event and waits until a new state is recorded. The timer tests cover starting from
 * whole minutes to the end, the fifteen-minute reminder, running out, repeated openings with
 * per-student minutes used and extensions, and refused extensions. The window test covers the
 * fourth blur.
 */
#include "blocs/exam_timer/exam_timer_bloc.h"
#include "blocs/window/window_bloc.h"
#include "data/database/database_helper.h"
#include "data/database/exam_dao.h"
#include "platform/bcrypt.h"
#include "platform/date_time.h"
#include "support/coroutine_runner.h"
#include "support/temp_workdir.h"

#include <gtest/gtest.h>

using test_support::await;

namespace {

// Every expected countdown below is derived from this fixed instant, which Clock returns during
// each test.
const QDateTime now = QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0));
constexpr std::int64_t userId = 101;

// What the timer emitted, in a form a test can compare.
struct Recorder : QObject {
    // States in emission order. Remaining time is written as minutes:seconds without padding, such
    // as "59:59" or "15:0".
    std::vector<std::string> seen;
    void attach(ExamTimerBloc &bloc) {
        bloc.listen(this, [this](const ExamTimerState &state) {
            if (auto *t = std::get_if<TimeRemainingState>(&state)) {
                seen.push_back(std::to_string(t->minutes) + ":" + std::to_string(t->seconds));
            } else if (std::holds_alternative<FifteenMinutesRemaining>(state)) {
                seen.push_back("fifteen");
            } else if (std::holds_alternative<TimeRanOutState>(state)) {
                seen.push_back("ran out");
            } else if (std::holds_alternative<ExamTimerInitial>(state)) {
                seen.push_back("stopped");
            } else if (std::holds_alternative<ExtensionSuccessState>(state)) {
                seen.push_back("extended");
            } else if (std::holds_alternative<ExamTimerExtendErrorState>(state)) {
                seen.push_back("refused");
            }
        });
    }
};

// Members initialise in declaration order, so the working directory exists before the database is
// fetched.
struct ExamTimerTest : ::testing::Test {
    test_support::TempWorkdir workdir;
    std::shared_ptr<Database> db = await(DatabaseHelper::instance().database());
    std::shared_ptr<ExamTimerBloc> timer = std::make_shared<ExamTimerBloc>(std::chrono::hours(1));
    Recorder recorder;

    ExamTimerTest() {
        // Pins the clock for the bloc; the destructor clears it with an empty function.
        Clock::set([] { return now; });
        recorder.attach(*timer);
    }
    ~ExamTimerTest() override { Clock::set({}); }

    // The end is secondsToEnd from now and the start windowMinutes before it. INSERT OR REPLACE
    // makes each call overwrite row 1. exam(3630) ends at 11:00:30 and starts at 10:00:30.
    ExamModel exam(int secondsToEnd, std::optional<std::int64_t> minutesUsed = std::nullopt, int windowMinutes = 60) {
        ExamModel e;
        e.id = 1;
        e.end_date_time = formatLocalDateTime(now.addSecs(secondsToEnd));
        e.start_date_time = formatLocalDateTime(now.addSecs(secondsToEnd - windowMinutes * 60));
        e.progress.minutes_used = minutesUsed;
        await(db->execute("INSERT OR REPLACE INTO exams (id, start_date_time, end_date_time) VALUES (1, ?, ?)",
                          {*e.start_date_time, *e.end_date_time}));
        return e;
    }

    // Adds an event and lets it run.
    void send(ExamTimerEvent event) {
        const auto before = recorder.seen.size();
        timer->add(std::move(event));
        // The wait result is ignored, so a timeout falls through to the test's own expectations.
        test_support::waitUntil([&] { return recorder.seen.size() > before; }, 2000);
    }
    void ticks(const ExamModel &e, int count) {
        for (int i = 0; i < count; ++i) send(ExamTimerTick{e});
    }
};

// 3630 seconds to the end gives 60 whole minutes, shown as "60:0", and one tick then shows
// "59:59".
TEST_F(ExamTimerTest, StartsFromWholeMinutesToTheEndWhateverMinutesWereUsedBefore) {
    const ExamModel e = exam(60 * 60 + 30);
    send(ExamTimerStart{e, userId});
    ticks(e, 1);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"60:0", "59:59"}));

    // The minutes used before are already behind the end: taking them off again
    // would count them twice.
    recorder.seen.clear();
    // The second start carries 10 minutes used and still shows "60:0".
    send(ExamTimerStart{exam(60 * 60 + 30, 10), userId});
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"60:0"}));
}

// The reminder must appear once, immediately followed by "15:0". After a restart with one minute,
// the sixtieth tick emits "ran out" and then "0:0", and one more tick emits the initial state.
TEST_F(ExamTimerTest, RemindsOnceAtFifteenMinutesAndRunsOutAtZero) {
    const ExamModel e = exam(15 * 60 + 1);  // whole minutes: 15
    send(ExamTimerStart{exam(16 * 60), userId});
    recorder.seen.clear();
    ticks(e, 60);
    EXPECT_EQ(std::count(recorder.seen.begin(), recorder.seen.end(), "fifteen"), 1);
    const auto at = std::find(recorder.seen.begin(), recorder.seen.end(), "fifteen");
    ASSERT_NE(at + 1, recorder.seen.end());
    EXPECT_EQ(*(at + 1), "15:0");

    send(ExamTimerStart{exam(60), userId});  // one minute left
    recorder.seen.clear();
    ticks(e, 60);
    EXPECT_EQ(recorder.seen.back(), "0:0");
    EXPECT_EQ(recorder.seen[recorder.seen.size() - 2], "ran out");
    ticks(e, 1);
    EXPECT_EQ(recorder.seen.back(), "stopped");
}

TEST_F(ExamTimerTest, AnOpeningWithNoTimeLeftRunsOutAtOnceAndStopsAtTheFirstTick) {
    // All three values are under one whole minute to the end, 59 seconds included, so each start
    // runs out at once.
    for (const int secondsToEnd : {-90, 0, 59}) {
        auto fresh = std::make_shared<ExamTimerBloc>(std::chrono::hours(1));
        Recorder seen;
        seen.attach(*fresh);
        const ExamModel e = exam(secondsToEnd);
        fresh->add(ExamTimerStart{e, userId});
        fresh->add(ExamTimerTick{e});
        ASSERT_TRUE(test_support::waitUntil([&] { return seen.seen.size() == 3; }, 2000)) << secondsToEnd;
        EXPECT_EQ(seen.seen, (std::vector<std::string>{"ran out", "0:0", "stopped"})) << secondsToEnd;
    }
}

// Openings of one exam, one after another, each reading the exam as the exam list
// does (from the database) at the time the clock then shows: what a student sees is
// the time to their own end, which only their extension moves, and their minutes
// used add up over their openings. A classmate on the same computer has neither.
TEST_F(ExamTimerTest, EveryOpeningCountsDownToTheStudentsOwnEnd) {
    // The exam ends 110 minutes from the first opening and offers a 10-minute extension behind a
    // bcrypt-hashed password.
    exam(110 * 60);
    await(db->execute("UPDATE exams SET time_limit_extension = 10, extension_password = ? WHERE id = 1",
                      {bcrypt::hash("more time", 4)}));
    struct Opening {
        const char *what;
        int atSeconds;  // since the first opening
        int ticks;
        std::vector<std::string> seenFirst;
        std::int64_t minutesUsedAfter;
        bool extend = false;
        std::int64_t student = userId;
    };
    constexpr std::int64_t classmate = 202;
    // Traced: 150 ticks make 2 minutes used. At 150 s, 6450 s are left, shown as "107:0", and 90
    // more ticks make 3. Extending at 111 minutes moves this student's end to 121, so at 114
    // minutes "7:0" shows and 60 ticks make 4. The classmate still sees the 110-minute end and has
    // no progress row; 125 minutes is past 121.
    const Opening openings[] = {
        {"first opening", 0, 150, {"110:0"}, 2},
        {"reopen inside the window", 150, 90, {"107:0"}, 3},
        {"restart past the end, then extended", 111 * 60, 1, {"ran out", "0:0"}, 3, true},
        {"reopen after the extension", 114 * 60, 60, {"7:0"}, 4},
        {"a classmate opening after the extension", 114 * 60, 60, {"ran out", "0:0"}, 0, false, classmate},
        {"restart after the extended end", 125 * 60, 0, {"ran out", "0:0"}, 4},
    };
    const auto minutesUsed = [this](std::int64_t student) {
        const auto rows = await(db->query("SELECT minutes_used FROM exam_progress WHERE exam_id = 1 AND user_id = ?",
                                          {student}));
        // A student without a progress row counts as 0 minutes used.
        return rows.empty() ? Json(0) : rows[0]["minutes_used"];
    };
    for (const Opening &o : openings) {
        // Each opening reads the exam and this student's progress back from the database at its
        // own clock time, as the exam list would.
        Clock::set([o] { return now.addSecs(o.atSeconds); });
        const auto row = await(ExamDao::instance().getExam(1));
        ASSERT_TRUE(row) << o.what;
        const ExamModel stored = await(row->withProgress(o.student));
        auto form = std::make_shared<ExamTimerBloc>(std::chrono::hours(1));
        Recorder seen;
        seen.attach(*form);
        form->add(ExamTimerStart{stored, o.student});
        ASSERT_TRUE(test_support::waitUntil([&] { return seen.seen.size() >= o.seenFirst.size(); }, 2000)) << o.what;
        EXPECT_EQ(seen.seen, o.seenFirst) << o.what;
        for (int i = 0; i < o.ticks; ++i) {
            const auto before = seen.seen.size();
            form->add(ExamTimerTick{stored});
            ASSERT_TRUE(test_support::waitUntil([&] { return seen.seen.size() > before; }, 2000)) << o.what;
        }
        if (o.extend) {
            form->add(ExamTimerExtend{stored, "more time"});
            // The extension is done once the countdown restarts at ten minutes.
            ASSERT_TRUE(test_support::waitUntil([&] { return seen.seen.back() == "10:0"; }, 5000)) << o.what;
        }
        // Waits, because the minutes-used write may land after the ticks have been observed.
        EXPECT_TRUE(test_support::waitUntil([&] { return minutesUsed(o.student) == o.minutesUsedAfter; }))
            << o.what << ": minutes used";
        form->close();
    }
}

// The exam ends now, so the extension counts from now: the student's own end moves 10 minutes
// while the stored school end and a classmate's end stay put. A repeated extension on the same
// bloc must emit nothing within the wait.
TEST_F(ExamTimerTest, TheRightExtensionPasswordRestartsAtTheExtensionAndMovesTheStudentsEnd) {
    ExamModel e = exam(0);
    e.time_limit_extension = 10;
    e.extension_password = bcrypt::hash("more time", 4);
    send(ExamTimerStart{e, userId});
    recorder.seen.clear();
    send(ExamTimerExtend{e, "more time"});
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"extended", "10:0"}));
    const auto stored = await(ExamDao::instance().getExam(1));
    EXPECT_EQ(parseDateTime(*stored->end_date_time), now) << "the school's end is the school's";
    EXPECT_EQ(await(stored->withProgress(userId)).studentEnd(), now.addSecs(10 * 60));
    EXPECT_EQ(await(stored->withProgress(202)).studentEnd(), now) << "a classmate's end has not moved";

    recorder.seen.clear();
    timer->add(ExamTimerExtend{e, "more time"});
    // A condition that is never true makes waitUntil simply wait out the period.
    test_support::waitUntil([] { return false; }, 100);
    EXPECT_TRUE(recorder.seen.empty()) << "a second request is ignored";
}

TEST_F(ExamTimerTest, ExtensionsAreRefusedWithoutMinutesOrWithAWrongPassword) {
    ExamModel e = exam(0);
    e.extension_password = bcrypt::hash("more time", 4);
    struct Case {
        std::optional<std::int64_t> minutes;
        const char *password;
    };
    // Zero or missing extension minutes refuse even the correct password, and the password check
    // is case-sensitive. Each case uses a fresh bloc.
    for (const Case c : {Case{0, "more time"}, Case{std::nullopt, "more time"}, Case{10, "More time"}, Case{10, ""}}) {
        auto fresh = std::make_shared<ExamTimerBloc>(std::chrono::hours(1));
        e.time_limit_extension = c.minutes;
        fresh->add(ExamTimerExtend{e, c.password});
        EXPECT_TRUE(test_support::waitUntil([&] { return std::holds_alternative<ExamTimerExtendErrorState>(fresh->state()); }))
            << c.password;
    }
}

// Of six blurs, only the fourth emits WindowBlurNoMoreAttempts; the fifth and sixth emit other
// states.
TEST(WindowBloc, OnlyTheFourthSwitchAsksForAManualSubmission) {
    auto bloc = std::make_shared<WindowBloc>();
    QObject receiver;
    std::vector<bool> noMoreAttempts;
    bloc->listen(&receiver, [&](const WindowState &s) { noMoreAttempts.push_back(std::holds_alternative<WindowBlurNoMoreAttempts>(s)); });
    for (int i = 0; i < 6; ++i) bloc->add(WindowBlurEvent{});
    ASSERT_TRUE(test_support::waitUntil([&] { return noMoreAttempts.size() == 6; }));
    EXPECT_EQ(noMoreAttempts, (std::vector<bool>{false, false, false, true, false, false}));
}

}  // namespace

// Autosave of an open exam, measured: a student types into a 30-question exam whose
// answers already hold 3 KB each, one keystroke every 50 ms for 20 s without a pause
// (so only the longest wait saves), then stops. Prints how long each save took on the
// database's thread, the latency from the last keystroke to the answer being on
// disk, and the window's largest stall (its event loop not running a 1 ms timer)
// while the autosaves wrote. Runs on the offscreen platform.
#include "data/database/database_helper.h"
#include "event_loop_stall.h"
#include "platform/navigator.h"
#include "platform/settings.h"
#include "screens/exam_form/components/exam_form_item_widget.h"
#include "screens/exam_form/exam_form_screen.h"
#include "widgets/animated_page_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Turned into a count, typingMs / keystrokeMs gives at most 400 keystrokes in the run. idleSeconds
// and longestSeconds go into Settings below, as the autosave's idle wait and its longest wait.
constexpr int questions = 30;
constexpr int answerBytes = 3000;
constexpr int keystrokeMs = 50;
constexpr int typingMs = 20000;
constexpr int idleSeconds = 1;
constexpr int longestSeconds = 3;

// Builds exam 1 of class list 10 with 30 items, ids 100 to 129. Each item's response log belongs
// to user 7 and already holds answerBytes 'a' characters. User 7 is the user id the ExamFormScreen
// is given below, so the form finds these answers as that student's own.
ExamModel exam() {
    ExamModel e;
    e.id = 1;
    e.classlist_id = 10;
    e.term = "Benchmark";
    e.time_limit = 60;
    e.end_date_time = "2099-01-01 00:00:00";
    for (int i = 0; i < questions; ++i) {
        ExamItemModel item;
        item.id = 100 + i;
        item.exam_id = 1;
        item.points = 1;
        item.description = "Question";
        item.response_log = std::make_shared<ResponsesLogModel>();
        item.response_log->user_id = 7;
        item.response_log->classlist_id = 10;
        item.response_log->exam_id = 1;
        item.response_log->exam_item_id = item.id;
        item.response_log->responses = std::string(answerBytes, 'a');
        e.exam_items.push_back(item);
    }
    return e;
}

}  // namespace

int main(int argc, char **argv) {
    // Set before the QApplication exists, because the platform plugin is chosen when the
    // application is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The database directory lies inside a temporary directory, which is removed when `dir` goes
    // out of scope at the end of main. It is set before anything uses DatabaseHelper.
    QTemporaryDir dir;
    DatabaseHelper::setDirectory(dir.filePath("databases").toStdString());
    // The autosave waits must be current before the exam form is built, since the form is what
    // autosaves.
    Settings settings;
    settings.autosaveIdleSeconds = idleSeconds;
    settings.autosaveMaxSeconds = longestSeconds;
    Settings::setCurrent(settings);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *navigator = new Navigator;
    layout->addWidget(navigator);
    window.resize(1366, 768);
    window.show();
    navigator->push(new QWidget);
    ExamFormScreen::Components components;
    auto *form = new ExamFormScreen(exam(), 7, std::nullopt, components);
    navigator->push(form);
    // Keystrokes go into the answer field of the page the tab controller shows first. The cursor
    // moves to the end, so each "x" is appended after the 3000 characters already there.
    auto *answer = qobject_cast<ExamFormItemWidget *>(form->tabController()->currentPage())->answerField();
    answer->moveCursor(QTextCursor::End);

    QElapsedTimer clock;
    std::vector<double> saveMs;
    qint64 saveStarted = 0;
    qint64 lastKeystroke = 0;
    // Stays -1 when no save succeeds after typing ends, and is printed as -1.
    double latencyMs = -1;
    QObject receiver;
    // A saving state stamps the start, and the next success turns the gap into one save's
    // duration. If two saving states come before a success, only the later one counts. Latency is
    // taken once, from the first success after typingMs. For example, a success at 21 080 ms after
    // a last keystroke at 19 950 ms gives 1130 ms.
    components.examFormBloc->listen(&receiver, [&](const ExamFormState &state) {
        if (std::holds_alternative<ExamSavingResponsesState>(state)) saveStarted = clock.nsecsElapsed();
        if (std::holds_alternative<ExamSavingResponsesSuccessState>(state)) {
            saveMs.push_back((clock.nsecsElapsed() - saveStarted) / 1e6);
            if (lastKeystroke > 0 && latencyMs < 0 && clock.elapsed() > typingMs) {
                latencyMs = (clock.nsecsElapsed() - lastKeystroke) / 1e6;
            }
        }
    });

    EventLoopStall stall;
    QTimer keys;
    keys.setInterval(keystrokeMs);
    // The timer stops itself at typingMs, so lastKeystroke ends as the time of the final "x".
    QObject::connect(&keys, &QTimer::timeout, [&] {
        if (clock.elapsed() >= typingMs) {
            keys.stop();
            return;
        }
        answer->insertPlainText("x");
        lastKeystroke = clock.nsecsElapsed();
    });
    // The clock starts before both timers, so keystroke, save and stall times share one origin.
    // The first keystroke comes keystrokeMs after it.
    clock.start();
    stall.start();
    keys.start();
    // The loop quits at 20 000 + 3 × 1000 = 23 000 ms. That leaves 3 s after typing for the 1 s
    // idle wait and the save it triggers.
    QTimer::singleShot(typingMs + (idleSeconds + 2) * 1000, &application, &QCoreApplication::quit);
    QApplication::exec();
    const double largestStallMs = stall.stop();
    // Waits up to 10 s for writes still queued after the loop has stopped.
    DatabaseHelper::instance().waitForPendingWrites(10000);

    // Sorted, so the middle element is the median (the upper one for an even count) and the last
    // is the largest.
    std::sort(saveMs.begin(), saveMs.end());
    std::printf("autosave: %d questions of %d bytes, a keystroke every %d ms for %d s, idle %d s, longest %d s\n",
                questions, answerBytes, keystrokeMs, typingMs / 1000, idleSeconds, longestSeconds);
    std::printf("saves: %zu, each on the database's thread: median %.1f ms, largest %.1f ms\n", saveMs.size(),
                saveMs.empty() ? 0.0 : saveMs[saveMs.size() / 2], saveMs.empty() ? 0.0 : saveMs.back());
    std::printf("latency from the last keystroke to the answer on disk: %.0f ms (idle wait %d000 ms)\n", latencyMs,
                idleSeconds);
    std::printf("largest stall of the window while typing and saving: %.1f ms\n", largestStallMs);
    // Exits with 1 when no autosave completed at all.
    return saveMs.empty() ? 1 : 0;
}

// Runs the road with real widgets, the real database and the real server — the
// synchronisation, a sign-in with "Remember me", the remembered sign-in of the next
// start, the exam's start, reopen and extension passwords, the submission — while
// capturing everything written to standard output and error and every Qt message.
// No secret may appear there, nor in any file the app wrote, as UTF-8 or UTF-16.
#include "blocs/exam_form/exam_form_bloc.h"
#include "blocs/exam_timer/exam_timer_bloc.h"
#include "data/api/exams_api.h"
#include "reliability/local_fault_fixture.h"
#include "reliability/road_fixture.h"
#include "support/school_server.h"
#include "support/temp_key_directory.h"
#include "support/temp_workdir.h"

#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using reliability::finalState;
using test_support::await;

namespace {

// Standard output and error go to a file, and Qt's messages are recorded, until `text()`.
class CapturedOutput {
public:
    explicit CapturedOutput(QString file) : file_(std::move(file)) {
        std::fflush(nullptr);
        savedOut_ = ::dup(1);
        savedErr_ = ::dup(2);
        const int fd = ::open(file_.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::close(fd);
        messages().clear();
        previous_ = qInstallMessageHandler(&CapturedOutput::record);
    }
    ~CapturedOutput() { restore(); }

    QByteArray text() {
        restore();
        QFile file(file_);
        file.open(QIODevice::ReadOnly);
        return file.readAll() + messages();
    }

private:
    void restore() {
        if (savedOut_ < 0) return;
        qInstallMessageHandler(previous_);
        std::fflush(nullptr);
        ::dup2(savedOut_, 1);
        ::dup2(savedErr_, 2);
        ::close(savedOut_);
        ::close(savedErr_);
        savedOut_ = savedErr_ = -1;
    }
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &message) {
        messages() += qFormatLogMessage(type, context, message).toUtf8() + '\n';
    }
    static QByteArray &messages() {
        static QByteArray recorded;
        return recorded;
    }

    QString file_;
    int savedOut_ = -1;
    int savedErr_ = -1;
    QtMessageHandler previous_ = nullptr;
};

// Where `secret` occurs in `bytes`, in any of its encodings; empty when nowhere.
std::string foundIn(const QByteArray &bytes, const QString &secret) {
    const std::pair<const char *, QByteArray> forms[] = {
        {"UTF-8", secret.toUtf8()},
        {"UTF-16LE", QStringEncoder(QStringEncoder::Utf16LE).encode(secret)},
        {"UTF-16BE", QStringEncoder(QStringEncoder::Utf16BE).encode(secret)},
    };
    for (const auto &[name, form] : forms) {
        if (bytes.contains(form)) return name;
    }
    return {};
}

bool isExamAnswer(const ExamState &state) {
    return std::holds_alternative<ExamLoadedState>(state) || std::holds_alternative<ExamErrorState>(state) ||
           std::holds_alternative<ExamAccessGrantedState>(state) || std::holds_alternative<ExamAccessDeniedState>(state);
}

TEST(Secrets, NoneAppearsInTheOutputOrTheFilesOfTheRoad) {
    test_support::SchoolServer server;
    test_support::TempWorkdir workdir;
    test_support::TempKeyDirectory keys;
    QTemporaryDir captureFolder;

    // Every password the server hands out, the student's own and the API key.
    std::map<std::string, QString> secrets{{"the API key", QString::fromStdString(server.settings().apiKey)},
                                           {"the student password", "Maple-2041"}};
    for (const auto &exam : server->table("exams")) {
        for (const char *field : {"exam_password", "reopen_password", "extension_password"}) {
            if (exam[field].is_string()) {
                secrets[field + std::string(" of exam ") + exam["id"].dump()] =
                    QString::fromStdString(exam[field].get<std::string>());
            }
        }
    }

    CapturedOutput capture(captureFolder.filePath("output"));
    bool road = false;  // reached the end
    [&] {
        {  // first start: sign in and ask to be remembered
            reliability::InProcessApp app;
            reliability::LoginForm login(app);
            ASSERT_TRUE(login.closeSyncDialog());
            login.type("student1", "Maple-2041", true);
            login.signIn();
            ASSERT_TRUE(login.awaitSignedIn());
        }
        {  // next start: the form comes filled from the remembered pair
            reliability::InProcessApp app;
            reliability::LoginForm login(app);
            ASSERT_TRUE(login.closeSyncDialog());
            ASSERT_TRUE(test_support::waitUntil([&] { return login.username() && login.username()->text() == "student1"; }));
            login.signIn();
            ASSERT_TRUE(login.awaitSignedIn());
        }
        auto examBloc = std::make_shared<ExamBloc>();
        const auto loaded = finalState(examBloc, FetchExamEvent{10, 101}, isExamAnswer);
        ASSERT_TRUE(loaded && std::holds_alternative<ExamLoadedState>(*loaded));
        const auto &exams = std::get<ExamLoadedState>(*loaded).exams;
        const auto algebra = std::find_if(exams.begin(), exams.end(), [](const ExamModel &e) { return e.id == 1; });
        ASSERT_NE(algebra, exams.end());
        ExamModel exam = *algebra;

        const auto started = finalState(examBloc, ConfirmDeclarationEvent{"alg-start-11", exam, 2024001}, isExamAnswer);
        ASSERT_TRUE(started && std::holds_alternative<ExamAccessGrantedState>(*started));
        const auto reopened = finalState(examBloc, ReopenExamEvent{"alg-reopen-12", exam}, isExamAnswer);
        ASSERT_TRUE(reopened && std::holds_alternative<ExamAccessGrantedState>(*reopened));

        auto timer = std::make_shared<ExamTimerBloc>(std::chrono::hours(1));
        const auto extended = finalState(timer, ExamTimerExtend{exam, "alg-extend-13"}, [](const ExamTimerState &s) {
            return std::holds_alternative<ExtensionSuccessState>(s) || std::holds_alternative<ExamTimerExtendErrorState>(s);
        });
        timer->close();
        ASSERT_TRUE(extended && std::holds_alternative<ExtensionSuccessState>(*extended));

        ResponseRecords answers;
        for (const ExamItemModel &item : exam.exam_items) {
            item.response_log->responses = "an answer";
            answers.push_back(item.response_log);
        }
        auto form = std::make_shared<ExamFormBloc>();
        const auto submitted = finalState(form, SubmitResponseEvent{answers, 101}, [](const ExamFormState &s) {
            return std::holds_alternative<ExamSubmittingResponsesSuccessState>(s) ||
                   std::holds_alternative<ExamSubmittingResponsesFailedState>(s);
        });
        ASSERT_TRUE(submitted && std::holds_alternative<ExamSubmittingResponsesSuccessState>(*submitted));
        road = true;
    }();
    DatabaseHelper::instance().waitForPendingWrites(10000);
    const QByteArray output = capture.text();
    ASSERT_TRUE(road) << "the road stopped early; its output:\n" << output.toStdString();
    EXPECT_EQ(server->submissions().size(), 1u);

    std::map<QString, QByteArray> places{{"the output", output}};
    places.merge(reliability::contentsUnder(QString::fromStdString(workdir.path())));
    places.merge(reliability::contentsUnder(QString::fromStdString(keys.path())));
    ASSERT_TRUE(places.contains(QString::fromStdString(workdir.databaseFile())));
    for (const auto &[place, bytes] : places) {
        for (const auto &[secret, text] : secrets) {
            const std::string encoding = foundIn(bytes, text);
            EXPECT_TRUE(encoding.empty()) << secret << " appears in " << place.toStdString() << " as " << encoding;
        }
    }
}

// A firewall's or proxy's error page may repeat the request's headers: what the
// output tells of a refused submission is its status, its length and a short, one-line
// beginning without our key or the proxy's password, however they were written.
TEST(Secrets, ARefusedSubmissionsErrorPageIsNeverPrintedWithOurSecrets) {
    test_support::SchoolServer server;
    const QByteArray proxyBefore = qgetenv("https_proxy");
    const QByteArray bypassBefore = qgetenv("no_proxy");
    // A proxy on the computer that the school's server (on loopback) is exempt from.
    qputenv("https_proxy", "http://pupil:Proxy-Pass-9@proxy.invalid:3128");
    qputenv("no_proxy", "localhost,127.0.0.1");
    const QString apiKey = QString::fromStdString(server.settings().apiKey);
    const std::map<std::string, QString> secrets{
        {"the API key", apiKey},
        {"the proxy's password", "Proxy-Pass-9"},
        {"the proxy's Basic sign-in", QString::fromLatin1(QByteArray("pupil:Proxy-Pass-9").toBase64())},
    };
    const std::string page = "<html><pre>Bad Gateway\nx-api-key: " + apiKey.toStdString() +
                             "\nProxy-Authorization: Basic " + secrets.at("the proxy's Basic sign-in").toStdString() +
                             "\nuser pupil, password Proxy-Pass-9</pre>" + std::string(10000, '.') + "</html>";
    server->setFault("//apis/api_exam_responses/add", marevo::demo::EndpointFault::answering({502, page, "text/html"}));

    QTemporaryDir captureFolder;
    CapturedOutput capture(captureFolder.filePath("output"));
    const TransmissionStatus sent = await(ExamsApi().sendSubmission("[]", "a-key"));
    const QByteArray output = capture.text();
    qputenv("https_proxy", proxyBefore);
    qputenv("no_proxy", bypassBefore);

    EXPECT_EQ(sent, TransmissionStatus::pending);
    EXPECT_TRUE(output.contains("Status Code 502: " + QByteArray::number(page.size()) + " bytes: <html><pre>Bad Gateway"))
        << output.toStdString();
    EXPECT_LT(output.size(), 400) << "the page is not printed whole: " << output.toStdString();
    for (const auto &[secret, text] : secrets) {
        EXPECT_TRUE(foundIn(output, text).empty()) << secret << " appears in the output: " << output.toStdString();
    }
}

}  // namespace

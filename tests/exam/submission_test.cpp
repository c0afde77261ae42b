/*
 * Drives the exam form, resubmit and sync blocs against a test school server and a database opened
 * for each test, then checks what reaches the submission endpoint and how the student's
 * exam_progress row moves. Each fixture creates a server, a temporary work directory and exam 1 of
 * class 10. records() builds answer records for user 101, and last() waits for a bloc to reach a
 * given state. Faults set on the submission path make the server refuse, stay silent or lose its
 * answer. The tests expect transmission_status_id to stay 0 until the server accepts a submission
 * and to become 1 afterwards, and they check that SubmissionDelivery resends only exams that were
 * submitted.
 */
#include "blocs/api/api_bloc.h"
#include "blocs/exam_form/exam_form_bloc.h"
#include "blocs/exam_resubmit/exam_resubmit_bloc.h"
#include "data/database/database_helper.h"
#include "data/database/exam_dao.h"
#include "data/repositories/submission_delivery.h"
#include "support/coroutine_runner.h"
#include "support/school_server.h"
#include "support/temp_workdir.h"

#include <gtest/gtest.h>

using marevo::demo::CannedResponse;
using marevo::demo::EndpointFault;
using test_support::await;

namespace {

// Every record built by records() and every progressRow() query uses this user, so a test that
// needs a second student has to pass its own id, as the classmate case does.
constexpr std::int64_t userId = 101;
// The first test compares the recorded POST path against this exact string, and every fault is
// keyed on it, so a changed endpoint path must change here too.
const std::string submissionPath = "//apis/api_exam_responses/add";

struct SubmissionTest : ::testing::Test {
    test_support::SchoolServer server;
    test_support::TempWorkdir workdir;
    // Members are built in declaration order, so the database handle is requested only after
    // server and workdir are constructed. The constructor's insert below depends on this handle.
    std::shared_ptr<Database> db = await(DatabaseHelper::instance().database());

    // Exam 1 of class 10 matches the exam_id and classlist_id that records() puts on each answer
    // by default. Tests that need more exams insert other ids (2, 901, 902).
    SubmissionTest() { await(db->execute("INSERT INTO exams (id, classlist_id) VALUES (1, 10)")); }

    // Item ids are numbered from 1 in list order, and a std::nullopt answer leaves responses
    // unset. For example, records({"a", std::nullopt}) gives items 1 and 2, and item 2 is posted
    // with "responses":null. permit_number is not touched, so it stays null unless a test sets it.
    static ResponseRecords records(std::vector<std::optional<std::string>> answers, std::int64_t examId = 1) {
        ResponseRecords list;
        std::int64_t item = 1;
        for (auto &answer : answers) {
            auto record = std::make_shared<ResponsesLogModel>();
            record->user_id = userId;
            record->classlist_id = 10;
            record->exam_id = examId;
            record->exam_item_id = item++;
            record->responses = answer;
            list.push_back(record);
        }
        return list;
    }

    // Waits up to 20 s. On a timeout it reports the variant index actually reached and returns a
    // default-constructed State, so callers that read .message get an empty value instead of a
    // bad_variant_access throw.
    template <class State>
    State last(const std::shared_ptr<ExamFormBloc> &bloc) {
        EXPECT_TRUE(test_support::waitUntil([&] { return std::holds_alternative<State>(bloc->state()); }, 20000))
            << "state index " << bloc->state().index();
        return std::holds_alternative<State>(bloc->state()) ? std::get<State>(bloc->state()) : State{};
    }

    // The student's own state of an exam; null while they have none.
    Json progressRow(std::int64_t examId = 1) {
        const auto rows = await(db->query("SELECT exam_status_id, transmission_status_id FROM exam_progress "
                                          "WHERE exam_id = ? AND user_id = ?",
                                          {examId, userId}));
        // Returns an empty Json when the student has no row, so tests index fields without first
        // checking whether a row exists.
        return rows.empty() ? Json() : rows.front();
    }
    // Rows are ordered by item and then by row id, so a duplicate row for one item shows up next
    // to its twin and changes size().
    std::vector<Json> logRows() { return await(db->query("SELECT * FROM responses_log ORDER BY exam_item_id, id")); }
};

// One submit must produce exactly one POST whose JSON is compact, keeps keys in the order user_id,
// classlist_id, exam_id, exam_item_id, permit_number, responses, and writes unset fields as null.
TEST_F(SubmissionTest, ASubmissionPostsOneCompactArrayAndMarksTheExamSubmitted) {
    auto bloc = std::make_shared<ExamFormBloc>();
    auto answers = records({"Zeile eins\nZeile zwei — ñandú", std::nullopt});
    answers[0]->permit_number = 2024001;
    bloc->add(SubmitResponseEvent{answers, userId});
    last<ExamSubmittingResponsesSuccessState>(bloc);

    const auto submissions = server->submissions();
    ASSERT_EQ(submissions.size(), 1u);
    // dump() compares text, so any change in key order, spacing or escaping fails here, and the em
    // dash and ñ must survive as UTF-8.
    EXPECT_EQ(submissions[0]["responses"].dump(),
              R"([{"user_id":101,"classlist_id":10,"exam_id":1,"exam_item_id":1,"permit_number":2024001,)"
              R"("responses":"Zeile eins\nZeile zwei — ñandú"},)"
              R"({"user_id":101,"classlist_id":10,"exam_id":1,"exam_item_id":2,"permit_number":null,"responses":null}])");
    // A successful submit sets both status columns to 1: the exam is taken and the server has
    // accepted it.
    EXPECT_EQ(progressRow(), (Json{{"exam_status_id", 1}, {"transmission_status_id", 1}}));

    // On the wire: these exact bytes, declared as UTF-8 JSON, with the key.
    std::vector<marevo::demo::ReceivedRequest> posts;
    // Only POSTs are kept, so the count ignores any other requests the server records.
    for (const auto &request : server->receivedRequests()) {
        if (request.method == "POST") posts.push_back(request);
    }
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].path, submissionPath);
    EXPECT_EQ(posts[0].contentType, "application/json; charset=UTF-8");
    EXPECT_TRUE(posts[0].withApiKey);
    // These are the raw bytes: the newline goes out as the two characters backslash and n, and the
    // non-ASCII letters go out unescaped.
    EXPECT_EQ(posts[0].body,
              "[{\"user_id\":101,\"classlist_id\":10,\"exam_id\":1,\"exam_item_id\":1,\"permit_number\":2024001,"
              "\"responses\":\"Zeile eins\\nZeile zwei — ñandú\"},"
              "{\"user_id\":101,\"classlist_id\":10,\"exam_id\":1,\"exam_item_id\":2,\"permit_number\":null,"
              "\"responses\":null}]");
}

// A submission cut short (the window closed, the process killed, the power lost)
// while the server has not answered must leave the exam offered for resubmission.
TEST_F(SubmissionTest, AnExamStaysPendingUntilTheServerHasAcceptedIt) {
    await(db->execute("INSERT INTO exam_items (id, exam_id, points) VALUES (1, 1, 5)"));
    // A 60 s timeout keeps the unanswered POST in flight for the whole test, so it never turns
    // into a failure that would change the status being checked.
    Settings patient = server.settings();
    patient.requestTimeoutMs = 60000;
    server.useSettings(patient);
    server->setFault(submissionPath, EndpointFault::unanswered());
    // Counting POSTs is the only signal that a send has started, because none of these blocs
    // reaches a final state while the server stays silent.
    const auto postsReceived = [this] {
        int posts = 0;
        for (const auto &request : server->receivedRequests()) posts += request.method == "POST";
        return posts;
    };

    auto form = std::make_shared<ExamFormBloc>();
    const auto inFlight = records({"in flight"});
    // Save and submit are queued on the same bloc, so the answer is logged before the submission
    // goes out.
    form->add(SaveResponseEvent{inFlight, userId});
    form->add(SubmitResponseEvent{inFlight, userId});
    ASSERT_TRUE(test_support::waitUntil([&] { return postsReceived() == 1; }, 20000));
    // While in flight the exam already counts as taken (1), but the transmission stays 0 and not
    // accepted.
    EXPECT_EQ(progressRow(), (Json{{"exam_status_id", 1}, {"transmission_status_id", 0}}));

    // A resubmission of another exam, sent and accepted once before: pending again while in flight.
    await(db->execute("INSERT INTO exams (id, classlist_id) VALUES (2, 10)"));
    await(db->execute("INSERT INTO exam_items (id, exam_id, points) VALUES (2, 2, 5)"));
    await(db->execute("INSERT INTO responses_log (user_id, classlist_id, exam_id, exam_item_id, responses) "
                      "VALUES (?, 10, 2, 2, 'sent before')", {userId}));
    // Exam 2 is set up as accepted once before (transmission 1) with one logged answer for the
    // resubmit to send.
    await(db->execute("INSERT INTO exam_progress (exam_id, user_id, exam_status_id, transmission_status_id) "
                      "VALUES (2, ?, 1, 1)", {userId}));
    auto resubmit = std::make_shared<ExamResubmitBloc>();
    resubmit->add(ExamResubmit{2, userId});
    ASSERT_TRUE(test_support::waitUntil([&] { return postsReceived() == 2; }, 20000));
    // Starting the resubmission drops the accepted mark back to 0 until the server answers.
    EXPECT_EQ(progressRow(2)["transmission_status_id"], 0);

    // The exam whose submission is in flight is not sent a second time meanwhile.
    auto again = std::make_shared<ExamResubmitBloc>();
    again->add(ExamResubmit{1, userId});
    // A full second with no third POST is taken to mean the resubmit of exam 1 sent nothing while
    // its submit is still unanswered.
    EXPECT_FALSE(test_support::waitUntil([&] { return postsReceived() > 2; }, 1000));
    // All three blocs still have a request outstanding and are closed explicitly before the test
    // ends.
    again->close();
    form->close();
    resubmit->close();
}

// Only a plain OK counts as accepted: 201 and 204 are treated as failures, just like 500 and no
// answer.
TEST_F(SubmissionTest, AnyAnswerButOkLeavesTheExamPendingWithTheConnectionMessage) {
    Settings quick = server.settings();
    // A 400 ms timeout lets the unanswered case fail fast instead of stalling the loop.
    quick.requestTimeoutMs = 400;
    server.useSettings(quick);
    const EndpointFault faults[] = {EndpointFault::answering({201, "created", "text/plain"}),
                                    EndpointFault::answering({204, "", "text/plain"}),
                                    EndpointFault::answering({500, "broken", "text/plain"}), EndpointFault::unanswered()};
    // Every round reuses exam 1 with a new bloc, and after each failure both status columns must
    // still read taken and not accepted.
    for (const auto &fault : faults) {
        server->setFault(submissionPath, fault);
        auto bloc = std::make_shared<ExamFormBloc>();
        bloc->add(SubmitResponseEvent{records({"answer"}), userId});
        EXPECT_EQ(last<ExamSubmittingResponsesFailedState>(bloc).message,
                  "Exception: Failed To Submit you answers. Please Check your internet Connection");
        EXPECT_EQ(progressRow()["transmission_status_id"], 0);
        EXPECT_EQ(progressRow()["exam_status_id"], 1);
    }
}

// Exam 99 has no exams row, so its status cannot be marked, and the test requires that no POST
// goes out.
TEST_F(SubmissionTest, AnExamRowThatCannotBeMarkedSendsNothing) {
    auto bloc = std::make_shared<ExamFormBloc>();
    bloc->add(SubmitResponseEvent{records({"answer"}, 99), userId});
    EXPECT_EQ(last<ExamSubmittingResponsesFailedState>(bloc).message, "Exception: Failed To Update Exam Status");
    EXPECT_TRUE(server->submissions().empty());

    auto empty = std::make_shared<ExamFormBloc>();
    // An empty submit and an empty save both end in their failed states instead of succeeding with
    // nothing. Only the submit message is required to be non-empty.
    empty->add(SubmitResponseEvent{{}, userId});
    EXPECT_FALSE(last<ExamSubmittingResponsesFailedState>(empty).message.empty());
    empty->add(SaveResponseEvent{{}, userId});
    EXPECT_TRUE(test_support::waitUntil([&] { return std::holds_alternative<ExamSavingResponsesFailedState>(empty->state()); }));
}

// Two saves queued back to back with the same records must yield three rows, not six. A later save
// updates the existing row for its item.
TEST_F(SubmissionTest, SavesInsertOnceThenUpdateAndConcurrentSavesNeverDuplicate) {
    auto bloc = std::make_shared<ExamFormBloc>();
    auto answers = records({"first", std::nullopt, "third"});
    bloc->add(SaveResponseEvent{answers, userId});
    bloc->add(SaveResponseEvent{answers, userId});  // a focus loss saves twice at once
    // Both conditions are needed: the row count alone could be reached before the second queued
    // save has finished.
    ASSERT_TRUE(test_support::waitUntil([&] { return logRows().size() == 3 &&
                                                     std::holds_alternative<ExamSavingResponsesSuccessState>(bloc->state()); }));
    answers[1]->responses = "second, later";
    bloc->add(SaveResponseEvent{answers, userId});
    // Because logRows() orders by item, index 1 is item 2, the answer changed just above.
    ASSERT_TRUE(test_support::waitUntil([&] { return logRows().at(1)["responses"] == "second, later"; }));
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 3u);
    // records() never sets permit_number, so the saved row keeps it null.
    EXPECT_TRUE(rows[0]["permit_number"].is_null());
    EXPECT_EQ(rows[2]["responses"], "third");
    EXPECT_EQ(progressRow()["exam_status_id"], 1) << "a save marks the exam taken";
}

// A submission the server refused goes out again by itself once the server answers,
// exactly once and without a key pressed; an exam that was only saved never goes out.
TEST_F(SubmissionTest, ARefusedSubmissionIsDeliveredByItselfOnceAndASavedExamNever) {
    // Exams 901 and 902 are kept apart from exam 1 so that delivery has exactly one refused
    // submission and one merely saved exam to tell apart.
    await(db->execute("INSERT INTO exams (id, classlist_id) VALUES (901, 10), (902, 10)"));
    // Items the school's tables do not have: the synchronisation below leaves them be.
    await(db->execute("INSERT INTO exam_items (id, exam_id, points) VALUES (9011, 901, 5), (9021, 902, 5)"));
    server->setFault(submissionPath, EndpointFault::answering({500, "", "text/plain"}));
    auto form = std::make_shared<ExamFormBloc>();
    const auto submitted = records({"submitted, refused"}, 901);
    submitted[0]->exam_item_id = 9011;
    form->add(SaveResponseEvent{submitted, userId});
    form->add(SubmitResponseEvent{submitted, userId});
    last<ExamSubmittingResponsesFailedState>(form);
    auto other = std::make_shared<ExamFormBloc>();
    auto saved = records({"only saved"}, 902);
    saved[0]->exam_item_id = 9021;
    other->add(SaveResponseEvent{saved, userId});
    // One log row per exam confirms that both saves landed before delivery is tried.
    ASSERT_TRUE(test_support::waitUntil([&] { return logRows().size() == 2; }));

    // Still refused: it waits.
    EXPECT_EQ(await(SubmissionDelivery::instance().deliverPending()).waiting, 1);
    server->clearFaults();
    // The next start's synchronisation sends it, and says so.
    auto sync = std::make_shared<ApiBloc>();
    sync->add(SyncApiToLocalEvent{});
    // Waits up to 60 s for the sync to leave both its initial and syncing states. Any other end
    // state then fails the get_if check below.
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return !std::holds_alternative<SyncingApiToLocalState>(sync->state()) &&
                     !std::holds_alternative<ApiInitialState>(sync->state()); },
        60000));
    const auto *synced = std::get_if<SyncedApiToLocalState>(&sync->state());
    ASSERT_NE(synced, nullptr);
    EXPECT_EQ(synced->submissionsDelivered, 1);
    EXPECT_EQ(synced->submissionsWaiting, 0);

    // A second delivery right after the sync finds nothing, showing that the sync itself sent and
    // marked the exam.
    const auto delivered = await(SubmissionDelivery::instance().deliverPending());
    EXPECT_EQ(delivered.delivered + delivered.waiting, 0) << "nothing is left to send";
    const auto submissions = server->submissions();
    ASSERT_EQ(submissions.size(), 1u);
    // Compared as parsed Json, so key order does not matter here, unlike the text check in the
    // first test.
    EXPECT_EQ(submissions[0].at("responses"), Json::parse(R"([{"user_id":101,"classlist_id":10,"exam_id":901,)"
                                                           R"("exam_item_id":9011,"permit_number":null,)"
                                                           R"("responses":"submitted, refused"}])"));
    EXPECT_EQ(progressRow(901)["transmission_status_id"], 1) << "its card turns Submitted";
    EXPECT_TRUE(progressRow(902)["transmission_status_id"].is_null()) << "the saved exam was left alone";
}

// The server stored a submission but its answer never arrived: the delivery of what is
// pending sends it again under the same key, in whatever order the items now come,
// and the server keeps it once. Other answers are another submission.
TEST_F(SubmissionTest, ASubmissionWhoseAnswerWasLostIsResentUnderItsKeyAndStoredOnce) {
    await(db->execute("INSERT INTO exam_items (id, exam_id, points) VALUES (1, 1, 5), (2, 1, 5), (3, 1, 5)"));
    // The server stores the submission but drops its reply, so the app sees a failure for a
    // submission that the server already holds.
    server->setFault(submissionPath, EndpointFault::answerLostAfterHandling());
    auto form = std::make_shared<ExamFormBloc>();
    auto answers = records({"first", "second", std::nullopt});
    // After the swap the list runs item 3 (unset), item 2 ("second"), item 1 ("first").
    std::swap(answers[0], answers[2]);  // the form's own page order
    form->add(SaveResponseEvent{answers, userId});
    form->add(SubmitResponseEvent{answers, userId});
    last<ExamSubmittingResponsesFailedState>(form);
    ASSERT_EQ(server->submissions().size(), 1u) << "the server has it, the app cannot know";
    EXPECT_EQ(progressRow()["transmission_status_id"], 0);

    server->clearFaults();
    // Delivery counts the resend as delivered, yet the server still holds a single submission,
    // because the second POST reuses the first one's key.
    EXPECT_EQ(await(SubmissionDelivery::instance().deliverPending()).delivered, 1);
    EXPECT_EQ(server->submissions().size(), 1u) << "stored once";
    EXPECT_EQ(progressRow()["transmission_status_id"], 1);
    std::vector<std::string> keys;
    for (const auto &request : server->receivedRequests()) {
        if (request.method == "POST") keys.push_back(request.idempotencyKey);
    }
    // Exactly two POSTs were made: the original and the resend. The key must be non-empty and
    // identical in both.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_FALSE(keys[0].empty());
    EXPECT_EQ(keys[1], keys[0]);

    // After the swap, answers[1] is item 2, so changing it yields different content, which the
    // server stores as a new submission.
    answers[1]->responses = "second, changed after a reopen";
    auto again = std::make_shared<ExamFormBloc>();
    again->add(SubmitResponseEvent{answers, userId});
    last<ExamSubmittingResponsesSuccessState>(again);
    EXPECT_EQ(server->submissions().size(), 2u) << "other answers are stored as a submission of their own";
}

TEST_F(SubmissionTest, AResubmissionSendsTheLoggedAnswersOnceTheServerAccepts) {
    await(db->execute("INSERT INTO exam_items (id, exam_id, points) VALUES (1, 1, 5), (2, 1, 5)"));
    auto form = std::make_shared<ExamFormBloc>();
    // Any 500 makes the first submit fail, so the exam is left pending for the resubmit bloc.
    server->setFault(submissionPath, EndpointFault::answering({500, "", "text/plain"}));
    auto answers = records({"logged", std::nullopt});
    form->add(SaveResponseEvent{answers, userId});
    form->add(SubmitResponseEvent{answers, userId});
    last<ExamSubmittingResponsesFailedState>(form);

    auto resubmit = std::make_shared<ExamResubmitBloc>();
    resubmit->add(ExamResubmit{1, userId});
    ASSERT_TRUE(test_support::waitUntil([&] { return std::holds_alternative<ExamResubmittingFailedState>(resubmit->state()); }));
    EXPECT_EQ(std::get<ExamResubmittingFailedState>(resubmit->state()).message,
              "Exception: Failed To Resubmit you answers. Please Check your internet Connection");
    EXPECT_EQ(progressRow()["transmission_status_id"], 0);

    server->clearFaults();
    // The same resubmit bloc takes a second event after a failure, and this time the server
    // accepts it.
    resubmit->add(ExamResubmit{1, userId});
    ASSERT_TRUE(test_support::waitUntil([&] { return std::holds_alternative<ExamResubmittingSuccessState>(resubmit->state()); }));
    EXPECT_EQ(progressRow()["transmission_status_id"], 1);
    // Both logged items go out, checked by item id rather than by position: item 1 carries its
    // saved text and item 2 is null.
    const auto sent = server->submissions().at(0)["responses"];
    ASSERT_EQ(sent.size(), 2u);
    for (const Json &answer : sent) {
        EXPECT_EQ(answer["responses"], answer["exam_item_id"] == 1 ? Json("logged") : Json(nullptr));
    }

    // A classmate on the same computer, who saved nothing of this exam, has nothing
    // to resubmit: nothing goes out under their name, and nothing is marked for them.
    constexpr std::int64_t classmate = 202;
    auto theirs = std::make_shared<ExamResubmitBloc>();
    theirs->add(ExamResubmit{1, classmate});
    ASSERT_TRUE(test_support::waitUntil([&] { return std::holds_alternative<ExamResubmittingFailedState>(theirs->state()); }));
    EXPECT_EQ(std::get<ExamResubmittingFailedState>(theirs->state()).message,
              "Exception: no answer of user 202 to exam 1 is saved");
    EXPECT_EQ(server->submissions().size(), 1u);
    // A failed resubmit for a student with no saved answers creates no progress row for them.
    EXPECT_TRUE(await(db->query("SELECT * FROM exam_progress WHERE user_id = ?", {classmate})).empty());

    // A state that cannot be stored: nothing is sent, and the student is told.
    await(db->execute("CREATE TRIGGER frozen BEFORE UPDATE ON exam_progress BEGIN SELECT RAISE(ABORT, 'frozen'); END"));
    auto frozen = std::make_shared<ExamResubmitBloc>();
    frozen->add(ExamResubmit{1, userId});
    ASSERT_TRUE(test_support::waitUntil([&] { return std::holds_alternative<ExamResubmittingFailedState>(frozen->state()); }));
    EXPECT_EQ(std::get<ExamResubmittingFailedState>(frozen->state()).message, "Exception: Failed To Update Exam Status");
    EXPECT_EQ(server->submissions().size(), 1u);

    auto missing = std::make_shared<ExamResubmitBloc>();
    // Exam 42 does not exist. Only the message prefix is fixed, since the rest comes from the
    // underlying read error.
    missing->add(ExamResubmit{42, userId});
    ASSERT_TRUE(test_support::waitUntil([&] { return std::holds_alternative<ExamResubmittingFailedState>(missing->state()); }));
    EXPECT_TRUE(std::get<ExamResubmittingFailedState>(missing->state()).message.starts_with(
        "Exception: Failed to get exam with responses: "));
}

}  // namespace

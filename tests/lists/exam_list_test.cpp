/*
 * Checks what ExamBloc loads for a class and how it grants access by password. The fixture stores
 * class 10, four exams and nine items for exam 1, one of them deleted, plus one logged answer for
 * item 3. run() sends one event to a fresh bloc and returns the first state past initial and
 * loading. exams() loads class 10 for user 101 through run(). Password checks take the exam model
 * carried in the event, so tests can change a model's password without touching the database.
 */
#include "blocs/exam/exam_bloc.h"
#include "data/database/class_list_dao.h"
#include "data/database/database_helper.h"
#include "data/database/exam_dao.h"
#include "data/database/exam_item_dao.h"
#include "platform/settings.h"
#include "support/coroutine_runner.h"
#include "support/temp_workdir.h"

#include <gtest/gtest.h>

#include <set>

using test_support::await;

namespace {

constexpr std::int64_t userId = 101;

struct ExamListTest : ::testing::Test {
    ExamListTest() {
        Settings settings;
        settings.bcryptCost = 4;
        // The settings are installed before anything is stored, and the destructor replaces them
        // so that the cost of 4 does not carry over.
        Settings::setCurrent(settings);
        await(ClassListDao::instance().insertClassList({ClassListModel::fromJson({{"id", 10}, {"name", "Maths"}})}));
        std::vector<ExamModel> exams;
        // Exam 1 has both passwords, exam 2 has none, exam 3 is deleted and exam 4 belongs to
        // class 11. Only exams 1 and 2 should load for class 10.
        for (const Json &row : Json::array({
                 {{"id", 1}, {"classlist_id", 10}, {"term", "Midterm"}, {"exam_password", "Open-1"}, {"reopen_password", "Again-1"}},
                 {{"id", 2}, {"classlist_id", 10}, {"term", "Empty"}},
                 {{"id", 3}, {"classlist_id", 10}, {"term", "Deleted"}, {"deleted_at", "2026-01-01"}},
                 {{"id", 4}, {"classlist_id", 11}, {"term", "Other class"}}})) {
            exams.push_back(ExamModel::fromJson(row));
        }
        await(ExamDao::instance().insertExams(exams));
        std::vector<ExamItemModel> items;
        // Eight live items are needed so that the shuffle test has enough possible orders. Item 9
        // is deleted and should be skipped.
        for (int i = 1; i <= 8; ++i) items.push_back(ExamItemModel::fromJson({{"id", i}, {"exam_id", 1}, {"points", i}}));
        items.push_back(ExamItemModel::fromJson({{"id", 9}, {"exam_id", 1}, {"deleted_at", "2026-01-01"}}));
        await(ExamItemDao::instance().insertExamItems(items));
        auto db = await(DatabaseHelper::instance().database());
        // Only item 3 has a logged answer, with permit number 77, so the other items show what the
        // bloc supplies when nothing is logged.
        await(db->execute("INSERT INTO responses_log (user_id, classlist_id, exam_id, exam_item_id, permit_number, responses) "
                          "VALUES (?, ?, ?, ?, ?, ?)",
                          {userId, 10, 1, 3, 77, "logged answer"}));
    }
    ~ExamListTest() override { Settings::setCurrent(std::string("the settings have not been read")); }

    ExamState run(ExamEvent event) {
        auto bloc = std::make_shared<ExamBloc>();
        bloc->add(std::move(event));
        EXPECT_TRUE(test_support::waitUntil([&] {
            return !std::holds_alternative<ExamInitialState>(bloc->state()) &&
                   !std::holds_alternative<ExamLoadingState>(bloc->state());
        }));
        return bloc->state();
    }

    // If the fetch does not load, the test fails and gets an empty list, so a following .at()
    // throws instead of reading garbage.
    std::vector<ExamModel> exams() {
        const auto state = run(FetchExamEvent{10, userId});
        const auto *loaded = std::get_if<ExamLoadedState>(&state);
        EXPECT_NE(loaded, nullptr);
        return loaded ? loaded->exams : std::vector<ExamModel>{};
    }

    // Although declared last, this member is constructed before the constructor body runs, like
    // every member, so the inserts above already see it.
    test_support::TempWorkdir workdir;
};

TEST_F(ExamListTest, ReadsTheClassesLiveExamsWithItemsAnswersAndClass) {
    const auto list = exams();
    ASSERT_EQ(list.size(), 2u);
    const ExamModel &midterm = list[0];
    EXPECT_EQ(midterm.term, "Midterm");
    EXPECT_EQ(midterm.class_list->name, "Maths");
    ASSERT_EQ(midterm.exam_items.size(), 8u) << "the deleted item is skipped";
    // Every live item comes with an answer record for user 101. Items with no logged answer get a
    // fresh record whose responses are unset.
    for (const ExamItemModel &item : midterm.exam_items) {
        ASSERT_TRUE(item.response_log);
        EXPECT_EQ(item.response_log->exam_item_id, item.id);
        EXPECT_EQ(item.response_log->user_id, userId);
        if (item.id == 3) {
            EXPECT_EQ(item.response_log->responses, "logged answer");
            EXPECT_EQ(item.response_log->permit_number, 77);
        } else {
            EXPECT_FALSE(item.response_log->responses.has_value()) << "a fresh, unsaved answer record";
        }
    }
    // Exam 2 has no items and still loads, with an empty list.
    EXPECT_TRUE(list[1].exam_items.empty());
}

TEST_F(ExamListTest, EveryReadShufflesTheItemsAnew) {
    std::set<std::vector<std::int64_t>> orders;
    for (int read = 0; read < 10; ++read) {
        std::vector<std::int64_t> order;
        const auto list = exams();
        for (const auto &item : list.at(0).exam_items) order.push_back(item.id);
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 1u);  // eight items: ten equal orders in a row would be a one in 10^30 event
}

// Dropping exam_items makes the fetch fail, and the message nests the database error inside the
// bloc's own prefix.
TEST_F(ExamListTest, AFailedReadGivesTheErrorText) {
    auto db = await(DatabaseHelper::instance().database());
    await(db->execute("DROP TABLE exam_items"));
    const auto state = run(FetchExamEvent{10, userId});
    const auto *error = std::get_if<ExamErrorState>(&state);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message, "Exception: Failed to get exams: Exception: the local database could not be read");
}

TEST_F(ExamListTest, PasswordsAdmitOnlyTheExactEntry) {
    const ExamModel midterm = exams().at(0);
    const ExamModel empty = exams().at(1);  // no passwords stored
    struct Case {
        ExamEvent event;
        bool granted;
        const char *name;
    };
    // Matching is exact: letter case and a trailing blank both fail, an empty entry never opens
    // even an exam with no stored password, and the exam password and reopen password cannot stand
    // in for each other.
    const Case cases[] = {
        {ConfirmDeclarationEvent{"Open-1", midterm, 12345}, true, "the right password"},
        {ConfirmDeclarationEvent{"Open-1 ", midterm, std::nullopt}, false, "a trailing blank"},
        {ConfirmDeclarationEvent{"open-1", midterm, std::nullopt}, false, "another letter case"},
        {ConfirmDeclarationEvent{"", midterm, 12345}, false, "an empty entry with a permit number"},
        {ConfirmDeclarationEvent{"", empty, std::nullopt}, false, "no stored password"},
        {ConfirmDeclarationEvent{"Again-1", midterm, std::nullopt}, false, "the reopen password"},
        {ReopenExamEvent{"Again-1", midterm}, true, "the right reopen password"},
        {ReopenExamEvent{"Open-1", midterm}, false, "the exam password to reopen"},
    };
    for (const Case &c : cases) {
        const ExamState state = run(c.event);
        if (c.granted) {
            EXPECT_TRUE(std::holds_alternative<ExamAccessGrantedState>(state)) << c.name;
        } else {
            const auto *denied = std::get_if<ExamAccessDeniedState>(&state);
            ASSERT_NE(denied, nullptr) << c.name;
            // The denial message depends only on which event was sent.
            const bool reopen = std::holds_alternative<ReopenExamEvent>(c.event);
            EXPECT_EQ(denied->message, reopen ? "Exception: Invalid Exam Reopen Password" : "Exception: Invalid Exam Password")
                << c.name;
        }
    }
}

TEST_F(ExamListTest, APlainStoredPasswordMatchesOnlyItselfAndTheDeclaredPermitNumberTravels) {
    ExamModel exam = exams().at(0);
    // Only the model passed in the event carries "plain", which shows that the check reads the
    // event's exam rather than the stored row.
    exam.exam_password = "plain";
    EXPECT_TRUE(std::holds_alternative<ExamAccessDeniedState>(run(ConfirmDeclarationEvent{"Plain", exam, std::nullopt})));
    const auto state = run(ConfirmDeclarationEvent{"plain", exam, 2024001});
    ASSERT_TRUE(std::holds_alternative<ExamAccessGrantedState>(state));
    // The permit number declared in the event reaches the granted state unchanged, and it stays
    // empty when none was given.
    EXPECT_EQ(std::get<ExamAccessGrantedState>(state).permitNumber, 2024001);
    const auto noNumber = run(ConfirmDeclarationEvent{"plain", exam, std::nullopt});
    EXPECT_FALSE(std::get<ExamAccessGrantedState>(noNumber).permitNumber.has_value());
}

}  // namespace

/*
 * Checks the tables that buildSampleSchool makes for one instant against the kSampleAccounts and
 * kSampleExams lists: bcrypt cost 10 password hashes, exam windows placed around that instant,
 * references between tables, and the form of every date-time text. Each test gets a fresh fixture,
 * so the instant and the tables are rebuilt per test. The helpers turn JSON fields back into time
 * points and look rows up by id, and they report a non-fatal test failure instead of throwing when
 * something is wrong.
 */
#include <crypt.h>

#include <chrono>
#include <ctime>
#include <iomanip>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "sample_accounts.h"
#include "sample_school.h"

using namespace marevo::demo;
using Json = nlohmann::ordered_json;
using Clock = std::chrono::system_clock;
using namespace std::chrono_literals;

namespace {

// crypt_rn hashes the password again with the variant, cost and salt read from the stored hash, so
// the result equals the hash only for the right password; a null result counts as no match.
bool bcryptMatches(const std::string &password, const std::string &hash) {
    // make_unique value-initialises the struct, so crypt_rn starts from zeroed scratch space.
    const auto data = std::make_unique<crypt_data>();
    const char *computed = crypt_rn(password.c_str(), hash.c_str(), data.get(), sizeof *data);
    return computed != nullptr && hash == computed;
}

// Reads the server's local date-time text "YYYY-MM-DD HH:MM:SS".
Clock::time_point parseLocalTime(const Json &text) {
    // Zeroed, so any field get_time does not fill stays 0 instead of holding garbage.
    std::tm local{};
    std::istringstream in(text.get<std::string>());
    in >> std::get_time(&local, "%Y-%m-%d %H:%M:%S");
    // The stream must still be good and fully consumed, so a text such as "2024-01-02 03:04:05Z"
    // fails because the trailing Z is left unread.
    EXPECT_TRUE(in && in.peek() == EOF) << "not a local date-time text: " << text;
    // -1 lets mktime use the time zone rules to decide whether daylight saving applied on that
    // date, instead of assuming it did not.
    local.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&local));
}

// Linear search by id; when no row matches, it records a failure and returns a static empty object
// so the caller still gets a reference.
const Json &rowWithId(const Json &rows, std::int64_t id) {
    for (const auto &row : rows) {
        if (row["id"] == id) return row;
    }
    ADD_FAILURE() << "no row with id " << id;
    static const Json none = Json::object();
    return none;
}

// The fixture's members initialise in order, so `school` is built from the `now` declared just
// above it.
class SampleSchoolTest : public ::testing::Test {
protected:
    // Whole seconds, as the date-time texts carry no fraction.
    const Clock::time_point now = Clock::from_time_t(Clock::to_time_t(Clock::now()));
    const SchoolTables school = buildSampleSchool(now);
};

TEST_F(SampleSchoolTest, AccountsSignInWithTheirListedPasswordsAgainstCost10Hashes) {
    const Json &users = school.at("users");
    for (const auto &account : kSampleAccounts) {
        SCOPED_TRACE(std::string(account.username));
        const Json &user = rowWithId(users, account.userId);
        EXPECT_EQ(user["username"], account.username);
        const auto hash = user["password"].get<std::string>();
        // The first 7 characters, "$2b$10$", mark the 2b variant at cost 10.
        EXPECT_EQ(hash.substr(0, 7), "$2b$10$");
        EXPECT_TRUE(bcryptMatches(std::string(account.password), hash));
        // One extra character must fail, which shows that the check can tell passwords apart.
        EXPECT_FALSE(bcryptMatches(std::string(account.password) + "x", hash));
        // The flag is stored as the integer 1 or 0, not as a JSON boolean.
        EXPECT_EQ(user["is_active"], account.active ? 1 : 0);
    }
}

TEST_F(SampleSchoolTest, ExamWindowsLieAroundTheStartTimeWithClearTextPasswords) {
    const Json &exams = school.at("exams");
    // Stops the test when the counts differ, because the loop below only visits rows named by the
    // sample list.
    ASSERT_EQ(exams.size(), kSampleExams.size());
    std::set<std::string> passwords;
    for (const auto &sample : kSampleExams) {
        SCOPED_TRACE(std::string(sample.term));
        const Json &exam = rowWithId(exams, sample.examId);
        const auto start = parseLocalTime(exam["start_date_time"]);
        const auto end = parseLocalTime(exam["end_date_time"]);
        EXPECT_LT(start, end);
        switch (sample.window) {
        case SampleExamWindow::OpenNow:
        case SampleExamWindow::OpenNowWithoutExtension:
            EXPECT_LE(start, now);
            // An open exam must already have started and must leave more than 30 minutes from now.
            EXPECT_GT(end, now + 30min) << "open long enough to sit the exam";
            break;
        case SampleExamWindow::Past: EXPECT_LT(end, now); break;
        case SampleExamWindow::Upcoming: EXPECT_GT(start, now); break;
        }
        // Every window except OpenNowWithoutExtension expects an extension of 10.
        const int extension = sample.window == SampleExamWindow::OpenNowWithoutExtension ? 0 : 10;
        EXPECT_EQ(exam["time_limit_extension"], extension);
        EXPECT_TRUE(exam["time_limit"].is_number_integer());
        EXPECT_EQ(exam["classlist_id"], sample.classId);
        EXPECT_EQ(exam["exam_password"], sample.examPassword);
        EXPECT_EQ(exam["reopen_password"], sample.reopenPassword);
        EXPECT_EQ(exam["extension_password"], sample.extensionPassword);
        // Either null or 0 is accepted for both status columns.
        for (const char *status : {"exam_status_id", "transmission_status_id"}) {
            EXPECT_TRUE(exam[status].is_null() || exam[status] == 0) << status << " = " << exam[status];
        }
        passwords.insert({std::string(sample.examPassword), std::string(sample.reopenPassword),
                          std::string(sample.extensionPassword)});
    }
    // Three passwords per exam go into one set, so with 4 exams the size is 12 only if no two of
    // the 12 passwords are equal, within an exam or across exams.
    EXPECT_EQ(passwords.size(), 3 * kSampleExams.size()) << "every exam password is distinct";
}

TEST_F(SampleSchoolTest, RecordsReferOnlyToRecordsThatExist) {
    // Compares the size of the id set with the row count, so a duplicate id shows up as a smaller
    // set.
    const auto idsOf = [](const Json &rows) {
        std::set<std::int64_t> ids;
        for (const auto &row : rows) ids.insert(row["id"].get<std::int64_t>());
        EXPECT_EQ(ids.size(), rows.size()) << "ids are unique";
        return ids;
    };
    const auto users = idsOf(school.at("users"));
    const auto students = idsOf(school.at("students"));
    const auto classes = idsOf(school.at("class_list"));
    const auto exams = idsOf(school.at("exams"));
    const auto years = idsOf(school.at("school_years"));
    const auto periods = idsOf(school.at("school_periods"));
    // These tables are only checked for unique ids, and the returned sets are not used.
    idsOf(school.at("exam_items"));
    idsOf(school.at("class_list_students"));
    idsOf(school.at("student_credentials"));

    for (const auto &student : school.at("students")) EXPECT_TRUE(users.contains(student["user_id"]));
    for (const auto &membership : school.at("class_list_students")) {
        EXPECT_TRUE(classes.contains(membership["class_list_id"]));
        EXPECT_TRUE(students.contains(membership["student_id"]));
    }
    for (const auto &schoolClass : school.at("class_list")) {
        EXPECT_TRUE(years.contains(schoolClass["school_year_id"]));
        EXPECT_TRUE(periods.contains(schoolClass["school_period_id"]));
    }
    for (const auto &credential : school.at("student_credentials")) {
        EXPECT_TRUE(students.contains(credential["student_id"]));
    }
    std::map<std::int64_t, int> liveItemsPerExam;
    for (const auto &item : school.at("exam_items")) {
        EXPECT_TRUE(exams.contains(item["exam_id"]));
        // Rows with a non-null deleted_at do not count towards an exam's items.
        if (item["deleted_at"].is_null()) ++liveItemsPerExam[item["exam_id"].get<std::int64_t>()];
    }
    for (const auto examId : exams) {
        // operator[] gives 0 for an exam with no live items, so such an exam fails the lower
        // bound.
        EXPECT_GE(liveItemsPerExam[examId], 2) << "exam " << examId;
        EXPECT_LE(liveItemsPerExam[examId], 4) << "exam " << examId;
    }
}

TEST_F(SampleSchoolTest, EveryDateTimeIsLocalTextWithoutAZone) {
    for (const auto &[table, rows] : school) {
        for (const auto &row : rows) {
            for (const char *key : {"created_at", "updated_at", "deleted_at", "start_date_time", "end_date_time"}) {
                // Tables without the column, and null values, are skipped.
                if (!row.contains(key) || row[key].is_null()) continue;
                SCOPED_TRACE(table + "." + key);
                // 19 is exactly the length of "YYYY-MM-DD HH:MM:SS", so a fraction or a zone
                // suffix such as "+02:00" makes the text too long.
                EXPECT_EQ(row[key].get<std::string>().size(), 19u);
                parseLocalTime(row[key]);
            }
        }
    }
}

}  // namespace

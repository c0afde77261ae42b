/*
 * Builds the sample school's nine tables as ordered JSON arrays from fixed data in this file and
 * the accounts and exams of sample_accounts.h. buildSampleSchool computes one audit stamp and
 * passes it to every row builder, and each builder ends its records with the same audit fields
 * through addAudit. Only the exam windows and the school years depend on `now`; every other value
 * is fixed. kPeople and kSampleAccounts are parallel arrays matched by index, so their orders must
 * stay aligned. The bcrypt hashes are made on first use and cached for the whole process.
 */
#include "sample_school.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "bcrypt_hash.h"
#include "local_time_text.h"
#include "sample_accounts.h"

namespace marevo::demo {

namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Every record's created_by and updated_by carry this id, and so does deleted_by on a withdrawn
// item.
constexpr std::int64_t kAdminUserId = 1;
// schoolYears publishes this id as the active year and the id before it as the previous one.
// Classes, exams and credentials all point at the active one.
constexpr std::int64_t kCurrentSchoolYearId = 2;
// Matches the active period that schoolPeriods publishes; period 2 is the inactive one.
constexpr std::int64_t kCurrentSchoolPeriodId = 1;

// The person behind each sample account, in the order of kSampleAccounts.
struct SamplePerson {
    // Referenced by kMemberships and studentCredentials. It differs from the user id of the
    // account at the same index, for example 1 against 101.
    std::int64_t studentId;
    const char *userCode;
    const char *email;
    // A null prefix, suffix or middle name goes out as JSON null through textOrNull.
    const char *prefix;
    const char *suffix;
    const char *firstName;
    const char *middleName;
    const char *lastName;
};

// Sized by kSampleAccounts, so entry i pairs with kSampleAccounts[i] in users, students and
// studentCredentials.
constexpr std::array<SamplePerson, kSampleAccounts.size()> kPeople{{
    {1, "S-0001", "ana.nunez@demo-school.example", nullptr, nullptr, "Ana", "María", "Núñez"},
    {2, "S-0002", "bjorn.akesson@demo-school.example", nullptr, nullptr, "Björn", nullptr, "Åkesson"},
    {3, "S-0003", "zoe.okafor@demo-school.example", "Ms.", nullptr, "Zoë", "Adaeze", "Okafor"},
    {4, "S-0004", "lukasz.wisniewski@demo-school.example", nullptr, "Jr.", "Łukasz", nullptr, "Wiśniewski"},
}};

struct SampleClass {
    std::int64_t id;
    const char *name;
    const char *code;
    std::int64_t teacherEmployeeId;
};

// These ids are the classId values of kSampleExams, so exams 1 and 2 belong to class 10, exam 3 to
// class 11 and exam 4 to class 12.
constexpr std::array<SampleClass, 3> kClasses{{
    {10, "Mathématiques 10-A", "MATH-10A", 501},
    {11, "Physik für Anfänger", "PHYS-10B", 502},
    {12, "Español Avanzado", "ESP-11C", 503},
}};

struct Membership {
    std::int64_t id;
    std::int64_t classId;
    std::int64_t studentId;
};

// Student 1 is in all three classes, student 2 in classes 10 and 11, student 3 only in class 12
// and student 4 only in class 10.
constexpr std::array<Membership, 7> kMemberships{{
    {1, 10, 1},
    {2, 11, 1},
    {3, 12, 1},
    {4, 10, 2},
    {5, 11, 2},
    {6, 12, 3},
    {7, 10, 4},
}};

struct SampleItem {
    std::int64_t id;
    std::int64_t examId;
    const char *description;
    int points;
    bool deleted;  // withdrawn on the server; clients must not show it
};

// Item 4 is deleted, so pointsOfExam gives exam 1 a score of 20 + 30 + 50 = 100, not 110. Exam 2
// totals 100, exam 3 totals 50 and exam 4 totals 100.
constexpr std::array<SampleItem, 12> kItems{{
    {1, 1, "Solve for x:\n3x + 7 = 22\nShow every step.", 20, false},
    {2, 1, "Factor the expression\nx² − 5x + 6\nand check your answer by expanding.", 30, false},
    {3, 1,
     "A train leaves at 08:15 and travels 240 km at 80 km/h.\nWhen does it arrive?\n"
     "Explain your reasoning.",
     50, false},
    {4, 1, "Withdrawn question:\nThis item was removed by the teacher.", 10, true},
    {5, 2, "Name the three kinds of triangle by their sides.\nGive one example of each.", 40, false},
    {6, 2, "State Pythagoras' theorem.\nUse it to find the hypotenuse of a 3-4 triangle.", 60, false},
    {7, 3, "State Newton's second law.\nGive its formula and units.", 25, false},
    {8, 3, "A 2 kg mass accelerates at 3 m/s².\nWhat force acts on it?", 25, false},
    {9, 4, "Lee el texto y resume la idea principal\nen tres oraciones.", 25, false},
    {10, 4, "¿Qué significa «madrugar»?\nUsa la palabra en una oración.", 25, false},
    {11, 4, "Explica la diferencia entre «ser» y «estar».\nDa dos ejemplos.", 25, false},
    {12, 4, "Escribe una carta breve a un amigo\nsobre tu fin de semana.", 25, false},
}};

// startOffset places the window's start relative to `now` and length sets its end. timeLimit and
// timeLimitExtension are published unchanged.
struct ExamTiming {
    std::chrono::minutes startOffset;
    std::chrono::minutes length;
    int timeLimit;
    int timeLimitExtension;
};

// For example, OpenNow starts 60 min before `now` and ends at −60 + 180 = 120 min after it. Past
// ends 72 h − 60 min = 71 h before `now`.
ExamTiming timingOf(SampleExamWindow window) {
    switch (window) {
    case SampleExamWindow::OpenNow: return {-60min, 180min, 90, 10};
    case SampleExamWindow::Past: return {-72h, 60min, 60, 10};
    case SampleExamWindow::Upcoming: return {24h, 120min, 120, 10};
    case SampleExamWindow::OpenNowWithoutExtension: return {-30min, 120min, 60, 0};
    }
    // Reached only for a value outside the four enumerators. It yields a zero-length window at
    // `now` with both limits 0.
    return {};
}

// Keeps an absent name part distinct from an empty string in the published record.
Json textOrNull(const char *text) { return text ? Json(text) : Json(nullptr); }

// The audit fields every published record ends with.
void addAudit(Json &row, const std::string &stamp, bool deleted = false) {
    // Callers add these fields after the record's own, so in ordered JSON they come last. When
    // `deleted` is true, deleted_by and deleted_at hold the admin id and the stamp instead of
    // null.
    row["created_by"] = kAdminUserId;
    row["created_at"] = stamp;
    row["updated_by"] = kAdminUserId;
    row["updated_at"] = stamp;
    row["deleted_by"] = deleted ? Json(kAdminUserId) : Json(nullptr);
    row["deleted_at"] = deleted ? Json(stamp) : Json(nullptr);
}

// A function-local static, so the hashes are computed once, on the first call, and every later
// build reuses them. The language makes this initialisation thread-safe. hashes[i] belongs to
// kSampleAccounts[i].
const std::vector<std::string> &accountPasswordHashes() {
    static const std::vector<std::string> hashes = [] {
        std::vector<std::string> result;
        for (const auto &account : kSampleAccounts) {
            result.push_back(bcryptHash(account.password, kSampleBcryptCost));
        }
        return result;
    }();
    return hashes;
}

Json users(const std::string &stamp) {
    Json rows = Json::array();
    const auto &hashes = accountPasswordHashes();
    for (std::size_t i = 0; i < kSampleAccounts.size(); ++i) {
        const auto &account = kSampleAccounts[i];
        Json row;
        row["id"] = account.userId;
        row["user_code"] = kPeople[i].userCode;
        row["username"] = account.username;
        // The bcrypt hash goes out here, not the plain password of sample_accounts.h.
        row["password"] = hashes[i];
        row["email_address"] = kPeople[i].email;
        // An integer flag, not a JSON boolean. Account 104 is inactive and gets 0.
        row["is_active"] = account.active ? 1 : 0;
        addAudit(row, stamp);
        rows.push_back(std::move(row));
    }
    return rows;
}

Json students(const std::string &stamp) {
    Json rows = Json::array();
    for (std::size_t i = 0; i < kPeople.size(); ++i) {
        const auto &person = kPeople[i];
        Json row;
        row["id"] = person.studentId;
        // Links student i to account i by their shared index.
        row["user_id"] = kSampleAccounts[i].userId;
        row["prefix"] = textOrNull(person.prefix);
        row["suffix"] = textOrNull(person.suffix);
        row["first_name"] = person.firstName;
        row["middle_name"] = textOrNull(person.middleName);
        row["last_name"] = person.lastName;
        row["user_code"] = person.userCode;
        addAudit(row, stamp);
        rows.push_back(std::move(row));
    }
    return rows;
}

Json classes(const std::string &stamp) {
    Json rows = Json::array();
    for (const auto &sampleClass : kClasses) {
        Json row;
        row["id"] = sampleClass.id;
        row["name"] = sampleClass.name;
        row["code"] = sampleClass.code;
        row["school_year_id"] = kCurrentSchoolYearId;
        row["school_period_id"] = kCurrentSchoolPeriodId;
        row["teacher_employee_id"] = sampleClass.teacherEmployeeId;
        addAudit(row, stamp);
        rows.push_back(std::move(row));
    }
    return rows;
}

Json memberships(const std::string &stamp) {
    Json rows = Json::array();
    for (const auto &membership : kMemberships) {
        Json row;
        row["id"] = membership.id;
        // The class id goes out under the key class_list_id.
        row["class_list_id"] = membership.classId;
        row["student_id"] = membership.studentId;
        addAudit(row, stamp);
        rows.push_back(std::move(row));
    }
    return rows;
}

int pointsOfExam(std::int64_t examId) {
    int total = 0;
    for (const auto &item : kItems) {
        // Withdrawn items still appear in exam_items but do not count toward the score.
        if (item.examId == examId && !item.deleted) total += item.points;
    }
    return total;
}

Json exams(std::chrono::system_clock::time_point now, const std::string &stamp) {
    Json rows = Json::array();
    for (const auto &exam : kSampleExams) {
        const ExamTiming timing = timingOf(exam.window);
        const auto start = now + timing.startOffset;
        // Servers send "not taken" and "pending" both as null and as 0; the
        // sample carries both forms.
        const Json unsetStatus = exam.examId % 2 == 0 ? Json(0) : Json(nullptr);
        Json row;
        row["id"] = exam.examId;
        row["classlist_id"] = exam.classId;
        row["school_year_id"] = kCurrentSchoolYearId;
        row["term"] = exam.term;
        row["start_date_time"] = localTimeText(start);
        // The end is the start plus the window length. For OpenNowWithoutExtension that is −30 +
        // 120 = 90 min after `now`.
        row["end_date_time"] = localTimeText(start + timing.length);
        row["time_limit"] = timing.timeLimit;
        row["minutes_used"] = nullptr;
        row["reopen_password"] = exam.reopenPassword;
        // The sum of the exam's live item points, as traced at kItems.
        row["score"] = pointsOfExam(exam.examId);
        row["time_limit_extension"] = timing.timeLimitExtension;
        row["extension_password"] = exam.extensionPassword;
        row["exam_password"] = exam.examPassword;
        row["exam_status_id"] = unsetStatus;
        row["transmission_status_id"] = unsetStatus;
        addAudit(row, stamp);
        rows.push_back(std::move(row));
    }
    return rows;
}

Json examItems(const std::string &stamp) {
    Json rows = Json::array();
    for (const auto &item : kItems) {
        Json row;
        row["id"] = item.id;
        row["exam_id"] = item.examId;
        row["description"] = item.description;
        row["points"] = item.points;
        // A withdrawn item keeps its row but carries a deletion stamp. response is set after
        // addAudit, so it is the record's last key.
        addAudit(row, stamp, item.deleted);
        row["response"] = nullptr;
        rows.push_back(std::move(row));
    }
    return rows;
}

// The same record shape serves both school years and school periods.
Json period(std::int64_t id, const std::string &code, const std::string &name, bool active, const std::string &stamp) {
    Json row;
    row["id"] = id;
    row["code"] = code;
    row["name"] = name;
    row["is_active"] = active ? 1 : 0;
    addAudit(row, stamp);
    return row;
}

// School years start in August; the current one is the one `now` falls in.
int currentSchoolYearStart(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    // tm_mon counts from 0, so 7 is August, and tm_year counts from 1900. A `now` in March of year
    // Y gives Y − 1; one in August or later gives Y.
    localtime_r(&seconds, &local);
    constexpr int kAugust = 7;
    return local.tm_year + 1900 - (local.tm_mon < kAugust ? 1 : 0);
}

Json schoolYear(std::int64_t id, int startYear, bool active, const std::string &stamp) {
    const std::string first = std::to_string(startYear);
    const std::string second = std::to_string(startYear + 1);
    // A start year S gives the code "SY-S" and the name "School Year S–(S+1)".
    return period(id, "SY-" + first, "School Year " + first + "–" + second, active, stamp);
}

Json schoolYears(std::chrono::system_clock::time_point now, const std::string &stamp) {
    const int start = currentSchoolYearStart(now);
    // Id 1 holds the previous, inactive year and id 2 the current, active one.
    return Json::array({schoolYear(kCurrentSchoolYearId - 1, start - 1, false, stamp),
                        schoolYear(kCurrentSchoolYearId, start, true, stamp)});
}

Json schoolPeriods(const std::string &stamp) {
    return Json::array({period(kCurrentSchoolPeriodId, "S1", "First Semester", true, stamp),
                        period(2, "S2", "Second Semester", false, stamp)});
}

Json studentCredentials(const std::string &stamp) {
    Json rows = Json::array();
    for (std::size_t i = 0; i < kPeople.size(); ++i) {
        Json row;
        // Ids 1 to 4, derived from the index.
        row["id"] = static_cast<std::int64_t>(i + 1);
        row["student_id"] = kPeople[i].studentId;
        row["school_year_id"] = kCurrentSchoolYearId;
        row["educational_level_id"] = 3;
        row["department_id"] = 1;
        row["course_id"] = 7;
        row["year_level_id"] = 10;
        // Sections alternate by index: entries 0 and 2 get 1, and entries 1 and 3 get 2.
        row["student_section_id"] = static_cast<std::int64_t>(i % 2 + 1);
        // Follows the account, so the fourth credential is inactive.
        row["is_active"] = kSampleAccounts[i].active ? 1 : 0;
        addAudit(row, stamp);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

SchoolTables buildSampleSchool(std::chrono::system_clock::time_point now) {
    // Every record gets the same stamp, 30 days before `now`, so each record's created_at equals
    // its updated_at.
    const std::string stamp = localTimeText(now - std::chrono::hours(24 * 30));
    // The order of these entries does not matter, because SchoolTables is a std::map and keeps its
    // keys sorted.
    return {
        {"users", users(stamp)},
        {"students", students(stamp)},
        {"class_list_students", memberships(stamp)},
        {"class_list", classes(stamp)},
        {"exams", exams(now, stamp)},
        {"exam_items", examItems(stamp)},
        {"school_periods", schoolPeriods(stamp)},
        {"school_years", schoolYears(now, stamp)},
        {"student_credentials", studentCredentials(stamp)},
    };
}

}  // namespace marevo::demo

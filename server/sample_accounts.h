#pragma once

// Everything a person needs to sign in to the sample school and open its
// exams, kept in one place so the README and the tests quote the same values.

#include <array>
#include <cstdint>
#include <string_view>

namespace marevo::demo {

// 12 characters, like a school's real key.
inline constexpr std::string_view kDefaultApiKey = "marevo-demo1";

inline constexpr unsigned long kSampleBcryptCost = 10;

struct SampleAccount {
    std::int64_t userId;
    std::string_view username;
    std::string_view password;
    bool active;
};

inline constexpr std::array<SampleAccount, 4> kSampleAccounts{{
    {101, "student1", "Maple-2041", true},
    {102, "student2", "Cedar-3152", true},
    {103, "student3", "Birch-4263", true},
    {104, "student4", "Aspen-5374", false},
}};

// Where an exam's window lies relative to the moment the server starts.
enum class SampleExamWindow {
    OpenNow,                  // started 1 h ago, ends in 2 h, with a time extension
    Past,                     // ended three days ago
    Upcoming,                 // opens tomorrow
    OpenNowWithoutExtension,  // started 30 min ago, ends in 90 min, no extension
};

struct SampleExam {
    std::int64_t examId;
    std::int64_t classId;
    std::string_view term;
    SampleExamWindow window;
    std::string_view examPassword;
    std::string_view reopenPassword;
    std::string_view extensionPassword;
};

inline constexpr std::array<SampleExam, 4> kSampleExams{{
    {1, 10, "Algebra Midterm", SampleExamWindow::OpenNow, "alg-start-11", "alg-reopen-12", "alg-extend-13"},
    {2, 10, "Geometry Quiz", SampleExamWindow::Past, "geo-start-21", "geo-reopen-22", "geo-extend-23"},
    {3, 11, "Mechanics Test", SampleExamWindow::Upcoming, "mech-start-31", "mech-reopen-32", "mech-extend-33"},
    {4, 12, "Comprensión Lectora", SampleExamWindow::OpenNowWithoutExtension, "lect-start-41", "lect-reopen-42",
     "lect-extend-43"},
}};

}  // namespace marevo::demo

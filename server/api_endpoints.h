#pragma once

#include <array>
#include <string_view>

namespace marevo::demo {

// One published table: the local table name it fills and the path that
// serves it. The paths begin with a doubled slash, exactly as clients send them.
struct TableEndpoint {
    std::string_view table;
    std::string_view path;
};

inline constexpr std::array<TableEndpoint, 9> kTableEndpoints{{
    {"users", "//apis/api_users/get_all"},
    {"students", "//apis/api_students/get_all"},
    {"class_list_students", "//apis/api_class_list_students/get_all"},
    {"class_list", "//apis/api_class_list/get_all"},
    {"exams", "//apis/api_exams/get_all"},
    {"exam_items", "//apis/api_exam_items/get_all"},
    {"school_periods", "//apis/api_school_periods/get_all"},
    {"school_years", "//apis/api_school_year/get_all"},
    {"student_credentials", "//apis/api_student_credentials/get_all"},
}};

inline constexpr std::string_view kSubmissionPath = "//apis/api_exam_responses/add";

// Answers HEAD without a key, so a client's connectivity check can point here.
inline constexpr std::string_view kConnectivityPath = "/";

}  // namespace marevo::demo

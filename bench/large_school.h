#pragma once

#include "table_store.h"

#include <chrono>
#include <string_view>

// A large school's nine tables for the demo server, `scale` times the size of
// 20 000 users, 20 000 students, 120 000 class memberships, 3 000 classes, 2 000 exams
// (three passwords each) and 40 000 exam items; the three small tables are the sample
// school's. Names are non-ASCII, questions span several lines.
namespace large_school {

struct Counts {
    int users;
    int students;
    int memberships;
    int classes;
    int exams;
    int items;
};

Counts countsAt(double scale);

// The one account whose password is known (hashed at cost 10, like a real school's),
// for signing in; every other account shares a few cheap hashes.
inline constexpr std::string_view signInUsername = "ana.okafor.1";
inline constexpr std::string_view signInPassword = "Maple-2041";

marevo::demo::SchoolTables build(double scale, std::chrono::system_clock::time_point now);

}  // namespace large_school

#pragma once

#include <chrono>

#include "table_store.h"

namespace marevo::demo {

// Builds the nine tables of the sample school (see sample_accounts.h for its
// accounts and exam passwords). Everything is fixed except the time stamps:
// the exam windows are placed around `now`. The users' bcrypt hashes are
// computed once per process.
SchoolTables buildSampleSchool(std::chrono::system_clock::time_point now);

}  // namespace marevo::demo

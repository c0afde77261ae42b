#pragma once

#include <cstdint>
#include <variant>

struct FetchClassListStudentEvent {
    std::int64_t studentId = 0;  // the id of the signed-in student's record in `students`
};

using ClassListStudentEvent = std::variant<FetchClassListStudentEvent>;

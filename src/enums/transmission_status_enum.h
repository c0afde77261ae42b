#pragma once

#include <string>

// Whether the server accepted an exam's answers; stored as its index in
// `exam_progress.transmission_status_id`.
enum class TransmissionStatus { pending = 0, submitted = 1 };

inline int storedValue(TransmissionStatus status) { return static_cast<int>(status); }

inline std::string toString(TransmissionStatus status) {
    return status == TransmissionStatus::submitted ? "TransmissionStatus.submitted" : "TransmissionStatus.pending";
}

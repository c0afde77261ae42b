#pragma once

#include "data/models/exam_progress_model.h"

#include <QCoroTask>

#include <cstdint>
#include <string>
#include <vector>

// The submissions students made that the school's server has not accepted yet,
// kept in pending_submissions.json beside the database folder (private to the
// account, replaced atomically), so that they are delivered later without the
// student's help, across restarts. Only submissions are kept: an exam that was
// merely saved is never here. The file is read and written off the window's thread.
class PendingSubmissions {
public:
    static constexpr const char *fileName = "pending_submissions.json";

    using Entry = ExamOfStudent;

    static PendingSubmissions &instance();

    // Each raises when the file cannot be read or written.
    QCoro::Task<> add(Entry entry);
    QCoro::Task<> remove(Entry entry);
    QCoro::Task<std::vector<Entry>> entries();
    // The file's entries, read on the calling thread (the database's upgrade); raises as above.
    static std::vector<Entry> read(const std::string &path);

private:
    PendingSubmissions() = default;
};

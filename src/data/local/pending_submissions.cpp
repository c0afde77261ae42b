/*
 * Keeps pending submissions as a JSON array of exam_id/user_id pairs in a file under the profile.
 * add and remove both go through changeEntries, which reads the list, applies a change and
 * conditionally rewrites the file on a pool thread, all under one mutex. entries and read take the
 * same mutex for reading. A missing file counts as an empty list.
 */
#include "data/local/pending_submissions.h"

#include "data/database/database_helper.h"
#include "platform/background.h"
#include "platform/json.h"
#include "platform/private_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {

using Entry = PendingSubmissions::Entry;

// One read-modify-write at a time, whichever thread of the pool runs it.
std::mutex fileMutex;

// Text that does not parse, or an item lacking either key, throws rather than being dropped, so a
// damaged file fails the caller's task.
std::vector<Entry> readEntries(const std::string &path) {
    if (!std::filesystem::exists(path)) return {};
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // The stream is checked only after the whole read, so a failure at any point of it reports the
    // path.
    if (!file) throw std::runtime_error("cannot read " + path);
    const Json list = Json::parse(text.str());
    std::vector<Entry> entries;
    for (const Json &item : list) entries.push_back({item.at("exam_id").get<std::int64_t>(), item.at("user_id").get<std::int64_t>()});
    return entries;
}

void writeEntries(const std::string &path, const std::vector<Entry> &entries) {
    Json list = Json::array();
    for (const Entry &entry : entries) list.push_back({{"exam_id", entry.examId}, {"user_id", entry.userId}});
    private_files::replaceContents(path, list.dump());
}

template <class Change>
QCoro::Task<> changeEntries(Change change) {
    const std::string path = DatabaseHelper::instance().profileFile(PendingSubmissions::fileName);
    // path and change are captured by copy because the work runs on a pool thread.
    co_await runInBackground([path, change] {
        // The lock spans both the read and the write, so two concurrent adds cannot both start
        // from the old list and lose one entry.
        std::lock_guard lock(fileMutex);
        std::vector<Entry> entries = readEntries(path);
        // change returns whether it altered the list; false skips the rewrite entirely.
        if (change(entries)) writeEntries(path, entries);
    });
}

}  // namespace

PendingSubmissions &PendingSubmissions::instance() {
    static PendingSubmissions submissions;
    return submissions;
}

QCoro::Task<> PendingSubmissions::add(Entry entry) {
    co_await changeEntries([entry](std::vector<Entry> &entries) {
        // An entry already present is not added again, and the file is left untouched.
        if (std::find(entries.begin(), entries.end(), entry) != entries.end()) return false;
        entries.push_back(entry);
        return true;
    });
}

QCoro::Task<> PendingSubmissions::remove(Entry entry) {
    // std::erase removes every equal entry and returns how many it removed; zero means no rewrite.
    co_await changeEntries([entry](std::vector<Entry> &entries) { return std::erase(entries, entry) > 0; });
}

QCoro::Task<std::vector<Entry>> PendingSubmissions::entries() {
    const std::string path = DatabaseHelper::instance().profileFile(fileName);
    co_return co_await runInBackground([path] { return read(path); });
}

std::vector<PendingSubmissions::Entry> PendingSubmissions::read(const std::string &path) {
    std::lock_guard lock(fileMutex);
    return readEntries(path);
}

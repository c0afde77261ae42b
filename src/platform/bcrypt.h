#pragma once

#include <QCoroTask>

#include <functional>
#include <string>
#include <vector>

// bcrypt hashing and checking. The synchronous functions take tens of milliseconds at
// cost 10; the user-interface thread uses the asynchronous ones, which run on worker threads.
namespace bcrypt {

// A "$2b$" hash of `password` with a fresh random salt. Throws Exception for a
// password holding a NUL character, which bcrypt cannot represent.
std::string hash(const std::string &password, int cost);

// Whether `password`, exactly as given, matches `storedHash` (revisions 2, 2a, 2b
// and 2y). Throws Exception when `storedHash` is not a bcrypt hash.
bool check(const std::string &password, const std::string &storedHash);

bool looksLikeHash(const std::string &value);

QCoro::Task<bool> checkAsync(std::string password, std::string storedHash);

// Hashes every value on all cores; `progress(done)` is called on the calling thread.
QCoro::Task<std::vector<std::string>> hashAllAsync(std::vector<std::string> passwords, int cost,
                                                   std::function<void(int done)> progress = {});

}  // namespace bcrypt

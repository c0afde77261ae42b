#include "platform/bcrypt.h"

#include "platform/background.h"
#include "platform/exception.h"

#include <QCoroFuture>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <crypt.h>
#include <sodium.h>

#include <memory>
#include <regex>

namespace {

// Bytes of the key that bcrypt's key schedule reads.
constexpr std::size_t keyScheduleBytes = 72;

std::string cryptWith(const std::string &password, const std::string &setting) {
    auto data = std::make_unique<crypt_data>();
    // bcrypt reads no further than its key schedule, while libxcrypt refuses a text
    // longer than a few hundred bytes: the cut key gives the standard hash of any length.
    const std::string key = password.substr(0, keyScheduleBytes);
    const char *result = crypt_rn(key.c_str(), setting.c_str(), data.get(), sizeof(crypt_data));
    if (!result || result[0] == '*') throw Exception("bcrypt failed for the given hash");
    return result;
}

// Hashing runs on its own threads at idle priority: the window's thread always goes
// first, so a first synchronisation of many exams never makes the window stutter.
QThreadPool *hashingPool() {
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;  // lives as long as the process
        p->setThreadPriority(QThread::IdlePriority);
        return p;
    }();
    return pool;
}

bool sameText(const std::string &a, const std::string &b) {
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

namespace bcrypt {

bool looksLikeHash(const std::string &value) {
    static const std::regex pattern(R"(^\$2[aby]?\$(0[4-9]|[12][0-9]|3[01])\$[./A-Za-z0-9]{53}$)");
    return std::regex_match(value, pattern);
}

std::string hash(const std::string &password, int cost) {
    if (password.find('\0') != std::string::npos) throw Exception("a password cannot hold a NUL character");
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$2b$", static_cast<unsigned long>(cost), nullptr, 0, setting, sizeof setting)) {
        throw Exception("bcrypt could not make a salt");
    }
    return cryptWith(password, setting);
}

bool check(const std::string &password, const std::string &storedHash) {
    if (storedHash.size() < 28 || !looksLikeHash(storedHash)) throw Exception("the stored password is not a bcrypt hash");
    if (password.find('\0') != std::string::npos) return false;  // no typed password holds one

    if (storedHash[2] != '$') return sameText(cryptWith(password, storedHash), storedHash);

    // The original revision "2" keys the cipher with the password alone, without its
    // terminating NUL: the key schedule reads the password over and over. A "2b" key
    // of that cycle, 72 bytes long, is read identically, so "2b" computes the same hash.
    if (password.empty()) return false;
    std::string cycled;
    while (cycled.size() < keyScheduleBytes) cycled += password;
    cycled.resize(keyScheduleBytes);
    const std::string computed = cryptWith(cycled, "$2b" + storedHash.substr(2));
    return sameText(computed.substr(3), storedHash.substr(2));
}

QCoro::Task<bool> checkAsync(std::string password, std::string storedHash) {
    co_return co_await runInBackground([password = std::move(password), storedHash = std::move(storedHash)] {
        return check(password, storedHash);
    });
}

QCoro::Task<std::vector<std::string>> hashAllAsync(std::vector<std::string> passwords, int cost,
                                                   std::function<void(int)> progress) {
    if (passwords.empty()) co_return std::vector<std::string>{};
    for (const std::string &password : passwords) {
        if (password.find('\0') != std::string::npos) throw Exception("a password cannot hold a NUL character");
    }
    // Each password is replaced by its hash in place: a future without results, so that
    // the window's thread never waits for the hashing threads' lock to take results off
    // them (at idle priority, such a thread may hold it for as long as any other thread
    // keeps the core busy). A failure inside the pool would lose its message: it leaves
    // an empty hash.
    std::vector<std::string> hashes = std::move(passwords);
    QFutureWatcher<void> watcher;
    if (progress) QObject::connect(&watcher, &QFutureWatcher<void>::progressValueChanged, progress);
    QFuture<void> future = QtConcurrent::map(hashingPool(), hashes, [cost](std::string &text) {
        try {
            text = hash(text, cost);
        } catch (const std::exception &) {
            text.clear();
        }
    });
    watcher.setFuture(future);
    co_await future;
    for (const std::string &result : hashes) {
        if (result.empty()) throw Exception("bcrypt could not hash a password");
    }
    co_return hashes;
}

}  // namespace bcrypt

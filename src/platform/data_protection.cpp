/*
 * Keeps one random key per user in a file and seals small values with it. protect and unprotect
 * both go through currentKey, which under keyMutex returns the cached key or reads the key file
 * from keyDirectory; for protect it also creates the directory and a fresh key when none exists.
 * setKeyDirectory changes the directory and drops the cached key under the same mutex, so the next
 * call reads from the new place. unprotect reverses each step of protect and answers nullopt
 * instead of throwing.
 */
#include "platform/data_protection.h"

#include "platform/exception.h"

#include <QStandardPaths>

#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace {

constexpr const char *keyFileName = "data-protection.key";
// libsodium's XChaCha20-Poly1305 uses a 24-byte nonce and a 16-byte tag, so every sealed value is
// 40 bytes longer than its plain text before Base64.
constexpr std::size_t nonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t tagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr int base64Variant = sodium_base64_VARIANT_ORIGINAL;

using Key = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES>;

// Guards chosenDirectory and cachedKey; every read or change of either happens under it.
std::mutex keyMutex;
std::string chosenDirectory;  // empty: the user's application data directory
std::optional<Key> cachedKey;  // the key of the current directory, once read or made

void requireSodium() {
    // sodium_init runs once, in the first caller; a failure is remembered and every later call
    // throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw Exception("the cryptography library cannot be initialised");
}

// errno must still hold the failing call's code when this runs; createKey restores it before
// calling.
[[noreturn]] void failWithErrno(const std::string &what) {
    throw Exception("cannot " + what + ": " + std::strerror(errno));
}

// Called only under keyMutex, from currentKey; an empty chosen directory falls back to Qt's
// writable per-application data location.
std::filesystem::path keyDirectory() {
    if (!chosenDirectory.empty()) return chosenDirectory;
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (location.isEmpty()) throw Exception("the user has no private data directory");
    return location.toStdString();
}

// Every directory this creates is the user's alone (0700).
void makePrivateDirectory(const std::filesystem::path &directory) {
    std::filesystem::path built;
    // Walks the path one component at a time, so for a/b/c it tries a, then a/b, then a/b/c;
    // EEXIST is accepted because another process may create the same directory between the check
    // and mkdir.
    for (const auto &part : directory) {
        built /= part;
        if (std::filesystem::is_directory(built)) continue;
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) failWithErrno("create " + built.string());
    }
}

// Owns one descriptor and closes it when destroyed, so every throw in readKey and createKey still
// closes the file; copying is forbidden so it is never closed twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The key stored at `path`; nullopt when there is none. A file of the wrong length is
// refused rather than replaced: values sealed with it may still be needed.
std::optional<Key> readKey(const std::filesystem::path &path) {
    // O_NOFOLLOW refuses a symbolic link in the key's place; a missing file means no key yet,
    // while any other open failure throws.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (file.get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        failWithErrno("read the data protection key");
    }
    Key key;
    unsigned char extra;
    const ssize_t got = ::read(file.get(), key.data(), key.size());
    // The file must hold exactly the key's 32 bytes: a short read, or any byte left after them,
    // counts as damage, and the partial key is wiped before throwing.
    if (got != static_cast<ssize_t>(key.size()) || ::read(file.get(), &extra, 1) != 0) {
        sodium_memzero(key.data(), key.size());
        throw Exception("the data protection key file is damaged");
    }
    return key;
}

void writeAll(int fd, const unsigned char *data, std::size_t size) {
    // Loops because write may take fewer bytes than asked and retries on EINTR; for 32 bytes
    // written as 20 then 12, the second pass writes the remaining 12.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            failWithErrno("write the data protection key");
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Writes a fresh key beside its final name and links it into place. Unlike rename,
// link never replaces a key that another process wrote meanwhile; that one wins.
Key createKey(const std::filesystem::path &directory) {
    const std::filesystem::path finalPath = directory / keyFileName;
    // mkostemp replaces the six X characters with a unique suffix in place, which is why the name
    // is a mutable string.
    std::string temporary = (directory / (std::string(keyFileName) + ".XXXXXX")).string();
    Key key;
    randombytes_buf(key.data(), key.size());
    {
        FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
        if (file.get() < 0) failWithErrno("create the data protection key");
        // Any failure after the temporary file exists removes it before rethrowing; fsync puts the
        // key on disk before it is linked in.
        try {
            if (::fchmod(file.get(), 0600) != 0) failWithErrno("restrict the data protection key");
            writeAll(file.get(), key.data(), key.size());
            if (::fsync(file.get()) != 0) failWithErrno("store the data protection key");
        } catch (...) {
            ::unlink(temporary.c_str());
            throw;
        }
    }
    const int linked = ::link(temporary.c_str(), finalPath.c_str());
    // Saved at once because the unlink below may overwrite errno.
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (linked != 0) {
        // EEXIST means another process linked its key first: this fresh key is wiped and that one
        // is read and returned, so both processes seal with the same key.
        if (linkError != EEXIST) {
            errno = linkError;
            failWithErrno("store the data protection key");
        }
        sodium_memzero(key.data(), key.size());
        if (auto existing = readKey(finalPath)) return *existing;
        throw Exception("the data protection key vanished while it was being made");
    }
    return key;
}

// The current directory's key, made on first use when `create` is set.
std::optional<Key> currentKey(bool create) {
    requireSodium();
    std::lock_guard lock(keyMutex);
    // A cached key is returned without touching the disk.
    if (cachedKey) return cachedKey;
    const std::filesystem::path directory = keyDirectory();
    std::optional<Key> key = readKey(directory / keyFileName);
    if (!key && create) {
        makePrivateDirectory(directory);
        key = createKey(directory);
    }
    // When no key exists and create is false this stores nullopt, which leaves the cache empty, so
    // the next call looks at the disk again.
    cachedKey = key;
    return key;
}

}  // namespace

namespace data_protection {

std::string protect(std::string_view plain) {
    // The dereference holds because currentKey(true) either returns a key or throws.
    const Key key = *currentKey(true);
    // Layout: nonce, ciphertext as long as plain, then tag; 5 plain bytes give 24 + 5 + 16 = 45
    // bytes.
    std::string sealed(nonceBytes + plain.size() + tagBytes, '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, nonceBytes);
    unsigned long long cipherLength = 0;
    // Encrypts straight into the buffer after the nonce, with no associated data.
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + nonceBytes, &cipherLength,
                                               reinterpret_cast<const unsigned char *>(plain.data()), plain.size(),
                                               nullptr, 0, nullptr, nonce, key.data());

    // For 45 bytes the encoded length is 61: 60 Base64 characters plus the NUL that bin2base64
    // writes.
    std::string text(sodium_base64_encoded_len(sealed.size(), base64Variant), '\0');
    sodium_bin2base64(text.data(), text.size(), nonce, sealed.size(), base64Variant);
    text.resize(text.size() - 1);  // the terminating NUL
    return text;
}

std::optional<std::string> unprotect(std::string_view text) {
    // Decoded bytes never outnumber the text's characters, so text.size() bytes always suffice.
    std::string sealed(text.size(), '\0');
    std::size_t sealedLength = 0;
    const char *end = nullptr;
    // Decoding stops at the first character that is not Base64, so end short of the text's end
    // means stray characters; fewer than 40 bytes cannot hold a nonce and a tag.
    if (sodium_base642bin(reinterpret_cast<unsigned char *>(sealed.data()), sealed.size(), text.data(), text.size(),
                          nullptr, &sealedLength, &end, base64Variant) != 0 ||
        end != text.data() + text.size() || sealedLength < nonceBytes + tagBytes) {
        return std::nullopt;
    }
    std::optional<Key> key;
    try {
        // Opening a value never makes a key: with no key file nothing opens.
        key = currentKey(false);
    } catch (const Exception &) {
        return std::nullopt;  // an unreadable key opens nothing
    }
    if (!key) return std::nullopt;

    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.data());
    // The sealed length minus 40; the length check above keeps this from going below zero.
    std::string plain(sealedLength - nonceBytes - tagBytes, '\0');
    unsigned long long plainLength = 0;
    // Fails when the tag does not match: another key, or any changed byte.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char *>(plain.data()), &plainLength,
                                                   nullptr, nonce + nonceBytes, sealedLength - nonceBytes, nullptr, 0,
                                                   nonce, key->data()) != 0) {
        return std::nullopt;
    }
    return plain;
}

// Clearing the cache under the lock makes the next protect or unprotect read the new directory's
// key.
void setKeyDirectory(std::string directory) {
    std::lock_guard lock(keyMutex);
    chosenDirectory = std::move(directory);
    cachedKey.reset();
}

}  // namespace data_protection

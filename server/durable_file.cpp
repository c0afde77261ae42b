/*
 * Writes bytes to a file and returns only after fsync, either appending in place or writing a
 * sibling ".tmp" file and renaming it over the target. OpenFile owns one descriptor, always opened
 * write-only and created when missing, and closes it when destroyed. Every failing system call
 * throws std::system_error with errno and the path.
 */
#include "durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace marevo::demo {

namespace {

// Reads errno when called, so it must come straight after the failing call.
[[noreturn]] void throwErrno(const std::string &what, const std::filesystem::path &file) {
    throw std::system_error(errno, std::generic_category(), what + " " + file.string());
}

class OpenFile {
public:
    OpenFile(const std::filesystem::path &file, int flags, mode_t mode)
        : file_(file), fd_(::open(file.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, mode)) {
        if (fd_ < 0) throwErrno("cannot open", file_);
    }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    ~OpenFile() { ::close(fd_); }

    void writeAndSync(std::string_view bytes) {
        // A write may take only part of the bytes. For example, 10 bytes with 4 written retry with
        // the remaining 6. A signal interruption retries without progress.
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) continue;
                throwErrno("cannot write", file_);
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        if (::fsync(fd_) != 0) throwErrno("cannot flush", file_);
    }

    // A left-over file keeps its old permissions under O_CREAT; reset them.
    void restrictTo(mode_t mode) {
        if (::fchmod(fd_, mode) != 0) throwErrno("cannot set permissions of", file_);
    }

private:
    std::filesystem::path file_;
    int fd_;
};

}  // namespace

void appendDurably(const std::filesystem::path &file, std::string_view bytes) {
    OpenFile(file, O_APPEND, 0600).writeAndSync(bytes);
}

void replaceDurably(const std::filesystem::path &file, std::string_view bytes, mode_t mode) {
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        OpenFile out(temporary, O_TRUNC, mode);
        out.restrictTo(mode);
        out.writeAndSync(bytes);
    }
    std::filesystem::rename(temporary, file);
}

}  // namespace marevo::demo

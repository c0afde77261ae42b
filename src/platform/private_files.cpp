#include "platform/private_files.h"

#include "platform/diagnostics.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace private_files {
namespace {

[[noreturn]] void fail(const std::string &what, const fs::path &path) {
    throw std::runtime_error("cannot " + what + " " + path.string() + ": " + std::strerror(errno));
}

// Group and others lose every right; the owner's stay as they are. A folder or file
// that cannot be changed (a read-only disk) is said and left: opening it tells the rest.
void tighten(const fs::path &path, fs::perms mode) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) fail("read the permissions of", path);
    const auto current = static_cast<fs::perms>(status.st_mode) & fs::perms::mask;
    if ((current & ~mode) == fs::perms::none) return;
    if (::chmod(path.c_str(), static_cast<mode_t>(current & mode)) != 0) {
        printDiagnostic("Cannot make " + path.string() + " private to its owner: " + std::strerror(errno));
        return;
    }
    printDiagnostic("Made " + path.string() + " private to its owner: others could open it");
}

// Writes all of `bytes` to `fd` and then to the disk, and closes it.
void writeDurably(int fd, const std::string &bytes, const fs::path &path) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            fail("write", path);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) fail("write", path);
}

}  // namespace

void ensureDirectory(const fs::path &directory) {
    if (directory.empty()) return;  // the working directory itself
    if (fs::exists(directory)) {
        tighten(directory, directoryMode);
        return;
    }
    // Missing parents are ours too; existing ones (the working directory) are left as they are.
    if (directory.parent_path() != directory && !fs::exists(directory.parent_path())) {
        ensureDirectory(directory.parent_path());
    }
    if (::mkdir(directory.c_str(), static_cast<mode_t>(directoryMode)) != 0 && errno != EEXIST) {
        fail("create the directory", directory);
    }
}

void ensureFile(const fs::path &file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(fileMode));
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    if (errno != EEXIST) fail("create", file);
    tighten(file, fileMode);
}

void tightenIfPresent(const fs::path &file) {
    if (fs::exists(file)) tighten(file, fileMode);
}

void appendLine(const fs::path &file, const std::string &line) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, static_cast<mode_t>(fileMode));
    if (fd < 0) fail("open", file);
    writeDurably(fd, line + "\n", file);
}

void replaceContents(const fs::path &file, const std::string &contents) {
    const fs::path temporary = file.string() + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(fileMode));
    if (fd < 0) fail("create", temporary);
    writeDurably(fd, contents, temporary);
    if (::rename(temporary.c_str(), file.c_str()) != 0) fail("replace", file);
    // The rename itself reaches the disk with its folder.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace private_files

/*
 * Takes an exclusive non-blocking flock on the file and keeps its descriptor open while the object
 * lives; the destructor's close releases the lock.
 */
#include "platform/instance_lock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::InstanceLock(const std::string &path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    int result;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::taken;
        return;
    }
    // Other errors leave the state unavailable; the descriptor is closed in either case.
    if (errno == EWOULDBLOCK) state_ = State::heldElsewhere;
    ::close(fd_);
    fd_ = -1;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

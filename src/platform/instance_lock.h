#pragma once

#include <string>

// Marks a working directory as in use by this process: an exclusive lock on a file
// there, held by the kernel for as long as the file stays open and dropped when the
// process ends, however it ends. A run that crashed or was killed leaves nothing to
// clean up, and taking the lock never waits for the disk.
class InstanceLock {
public:
    enum class State {
        taken,          // this process holds it
        heldElsewhere,  // another one does
        unavailable,    // the file cannot be opened or locked there
    };

    // Tries once, at once; never waits for the holder.
    explicit InstanceLock(const std::string &path);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    State state() const { return state_; }

private:
    int fd_ = -1;
    State state_ = State::unavailable;
};

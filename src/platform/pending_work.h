#pragma once

// How many component handlers are running right now. The window waits for them
// (briefly) when it closes, so answers already asked to be saved reach the disk.
class PendingWork {
public:
    static void begin() { ++count_; }
    static void end() { --count_; }
    static int count() { return count_; }

private:
    static inline int count_ = 0;  // touched only on the user-interface thread
};

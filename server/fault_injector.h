#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include <httplib.h>

#include "endpoint_fault.h"

namespace marevo::demo {

// Per-path faults, changed by a test while request threads read them.
class FaultInjector {
public:
    void set(std::string path, EndpointFault fault);
    void clear(const std::string &path);
    void clearAll();

    // Answers the request: with the fault of its path, through `handle` (the real
    // handler) where the fault lets it, or with `handle` alone where there is none.
    void answer(const httplib::Request &request, httplib::Response &response, const std::function<void()> &handle);

    // Ends every wait at once and for good, so a stopping server is not held
    // up by delayed or never-answered requests.
    void releaseAll();

private:
    // Returns false when released before the time was up.
    bool waitFor(std::chrono::milliseconds delay);
    void waitForRelease();
    void answerCutOff(const CutOffResponse &cutOff, const httplib::Request &request, httplib::Response &response);

    std::mutex mutex_;
    std::condition_variable wakeUp_;
    std::map<std::string, EndpointFault> faults_;
    bool released_ = false;
};

}  // namespace marevo::demo

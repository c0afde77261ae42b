#include "fault_injector.h"

namespace marevo::demo {

namespace {

void answerStopping(httplib::Response &response) {
    response.status = 503;
    response.set_content("server stopping", "text/plain; charset=utf-8");
}

}  // namespace

void FaultInjector::set(std::string path, EndpointFault fault) {
    std::lock_guard lock(mutex_);
    faults_.insert_or_assign(std::move(path), std::move(fault));
}

void FaultInjector::clear(const std::string &path) {
    std::lock_guard lock(mutex_);
    faults_.erase(path);
}

void FaultInjector::clearAll() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

void FaultInjector::releaseAll() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    wakeUp_.notify_all();
}

bool FaultInjector::waitFor(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    return !wakeUp_.wait_for(lock, delay, [this] { return released_; });
}

bool FaultInjector::answer(const std::string &path, httplib::Response &response) {
    EndpointFault fault;
    {
        std::lock_guard lock(mutex_);
        const auto found = faults_.find(path);
        if (found == faults_.end()) return false;
        fault = found->second;
    }
    if (fault.delay.count() > 0 && !waitFor(fault.delay)) {
        answerStopping(response);
        return true;
    }
    if (fault.neverAnswer) {
        std::unique_lock lock(mutex_);
        wakeUp_.wait(lock, [this] { return released_; });
        answerStopping(response);
        return true;
    }
    if (!fault.response) return false;
    response.status = fault.response->status;
    response.set_content(fault.response->body, fault.response->contentType);
    return true;
}

}  // namespace marevo::demo

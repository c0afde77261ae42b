#include "fault_injector.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <thread>

#include <openssl/ssl.h>

namespace marevo::demo {

namespace {

void answerStopping(httplib::Response &response) {
    response.status = 503;
    response.set_content("server stopping", "text/plain; charset=utf-8");
}

// Disconnecting a TCP socket sends a reset at once and leaves the descriptor
// open, so the library still closes it exactly once. (Closing it with a zero
// linger would not do: the library shuts the socket down first, which sends an
// orderly end before the reset.) A reset discards what is still queued, so the
// part already written is first let through.
void resetConnection(int socket) {
    constexpr auto kDrainLimit = std::chrono::seconds(1);
    const auto giveUp = std::chrono::steady_clock::now() + kDrainLimit;
    int queued = 0;
    while (ioctl(socket, SIOCOUTQ, &queued) == 0 && queued > 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sockaddr unspecified{};
    unspecified.sa_family = AF_UNSPEC;
    connect(socket, &unspecified, sizeof unspecified);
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

void FaultInjector::waitForRelease() {
    std::unique_lock lock(mutex_);
    wakeUp_.wait(lock, [this] { return released_; });
}

void FaultInjector::answerCutOff(const CutOffResponse &cutOff, const httplib::Request &request,
                                 httplib::Response &response) {
    response.status = 200;
    const int socket = SSL_get_fd(request.ssl);
    // Returning false makes the library drop the connection instead of finishing the body.
    auto breakOff = [this, cutOff, socket](std::size_t offset, httplib::DataSink &sink) {
        if (offset == 0 && !cutOff.sent.empty()) sink.write(cutOff.sent.data(), cutOff.sent.size());
        if (cutOff.end == CutOffResponse::End::reset) resetConnection(socket);
        if (cutOff.end == CutOffResponse::End::hold) waitForRelease();
        return false;
    };
    if (cutOff.announcedLength) {
        response.set_content_provider(
            *cutOff.announcedLength, cutOff.contentType,
            [breakOff](std::size_t offset, std::size_t, httplib::DataSink &sink) { return breakOff(offset, sink); });
    } else {
        if (cutOff.chunked) response.set_header("Transfer-Encoding", "chunked");
        response.set_content_provider(cutOff.contentType, breakOff);
    }
}

void FaultInjector::answer(const httplib::Request &request, httplib::Response &response,
                           const std::function<void()> &handle) {
    EndpointFault fault;
    {
        std::lock_guard lock(mutex_);
        const auto found = faults_.find(request.path);
        if (found == faults_.end()) return handle();
        fault = found->second;
    }
    if (fault.delay.count() > 0 && !waitFor(fault.delay)) return answerStopping(response);
    if (fault.neverAnswer) {
        waitForRelease();
        return answerStopping(response);
    }
    if (fault.answerLost) {
        handle();
        resetConnection(SSL_get_fd(request.ssl));  // the answer written next goes nowhere
        return;
    }
    if (fault.cutOff) return answerCutOff(*fault.cutOff, request, response);
    if (!fault.response) return handle();
    response.status = fault.response->status;
    response.set_content(fault.response->body, fault.response->contentType);
}

}  // namespace marevo::demo

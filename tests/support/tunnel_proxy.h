/*
 * Runs an HTTP proxy on loopback for tests that answers only CONNECT and, by mode, tunnels,
 * refuses, or asks for Basic credentials. The constructor makes a stop pipe and a listening socket
 * on a free port, then starts the acceptor thread; each accepted connection gets its own thread,
 * which reads the request head, records the target and Proxy-Authorization, answers, and for a
 * tunnel relays bytes between client and target. Each blocking wait also polls the stop pipe, so
 * one byte written by the destructor wakes all threads before they are joined. The recorded data
 * is kept under one mutex, and the accessors return copies of it.
 */
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

namespace tunnel_proxy_detail {

// Owns one file descriptor, so every early return closes what it opened.
class Fd {
public:
    // -1 means no descriptor; the destructor closes only values of 0 or more.
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // A swap, not a close: the old descriptor moves into `other` and is closed when `other` is
    // destroyed.
    Fd &operator=(Fd &&other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_ = -1;
};

// Standard base64 with '=' padding: every 3 input bytes become 4 characters. For "ab", n =
// 0x616200 gives the groups 24, 22 and 8, that is "YWI", and "=" stands for the missing third
// byte.
inline std::string base64(std::string_view in) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        std::uint32_t n = std::uint32_t(std::uint8_t(in[i])) << 16;
        if (i + 1 < in.size()) n |= std::uint32_t(std::uint8_t(in[i + 1])) << 8;
        if (i + 2 < in.size()) n |= std::uint8_t(in[i + 2]);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < in.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

// Folds only ASCII A to Z, which is enough for header names.
inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Strips spaces and tabs only, the whitespace allowed around a header value.
inline std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

struct Request {
    std::string method;
    std::string target;
    std::string authorization;
};

// `head` ends with the blank line; only the request line and Proxy-Authorization matter here.
inline Request parseHead(std::string_view head) {
    Request request;
    std::size_t lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    std::size_t space = requestLine.find(' ');
    request.method = requestLine.substr(0, space);
    if (space != std::string_view::npos) {
        std::string_view rest = requestLine.substr(space + 1);
        request.target = rest.substr(0, rest.find(' '));
    }
    // Each round reads the line after the previous CRLF; lines without a colon, such as the final
    // blank line, are ignored, and if the header repeats the last one read is kept.
    while (lineEnd != std::string_view::npos) {
        std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        std::string_view line = head.substr(start, lineEnd - start);
        std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && equalsIgnoringCase(line.substr(0, colon), "Proxy-Authorization"))
            request.authorization = trimmed(line.substr(colon + 1));
    }
    return request;
}

}  // namespace tunnel_proxy_detail

// An HTTP proxy on loopback that only tunnels (CONNECT), for tests of the app's proxy
// support. It answers from its own threads with plain POSIX sockets, because the code
// under test keeps the test's main thread in its Qt event loop.
class TunnelProxy {
public:
    enum class Mode {
        tunnel,            // 200, then relays bytes both ways until either side closes
        refuse,            // 403 to every CONNECT, then closes
        requireBasicAuth,  // tunnels only with the right Basic credentials, else 407 and waits for a retry
    };

    // With the default empty user and password the expected value is "Basic " plus the encoding of
    // ":"; it is compared only in requireBasicAuth mode.
    explicit TunnelProxy(Mode mode = Mode::tunnel, std::string user = {}, std::string password = {})
        : mode_(mode), expectedAuthorization_("Basic " + tunnel_proxy_detail::base64(user + ":" + password)) {
        int pipeFds[2];
        // The read end is polled by every thread and the write end is written once by the
        // destructor.
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) fail("pipe");
        stopRead_ = tunnel_proxy_detail::Fd(pipeFds[0]);
        stopWrite_ = tunnel_proxy_detail::Fd(pipeFds[1]);

        // Non-blocking, so accepting goes through wait and stops when the stop pipe turns
        // readable.
        listener_ = tunnel_proxy_detail::Fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (listener_.get() < 0) fail("socket");
        // The zeroed port asks the kernel for a free one, which getsockname reads back.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_.get(), reinterpret_cast<sockaddr *>(&address), length) != 0) fail("bind");
        if (::listen(listener_.get(), SOMAXCONN) != 0) fail("listen");
        if (::getsockname(listener_.get(), reinterpret_cast<sockaddr *>(&address), &length) != 0) fail("getsockname");
        port_ = ntohs(address.sin_port);
        // The thread starts only after the pipe, the listener and the port exist.
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~TunnelProxy() {
        // The pipe stays readable once written, so every thread's poll sees it and returns.
        [[maybe_unused]] auto written = ::write(stopWrite_.get(), "x", 1);
        acceptor_.join();
        std::vector<std::thread> connections;
        {
            std::lock_guard lock(mutex_);
            connections.swap(connectionThreads_);
        }
        for (auto &thread : connections) thread.join();
    }

    TunnelProxy(const TunnelProxy &) = delete;
    TunnelProxy &operator=(const TunnelProxy &) = delete;

    int port() const { return port_; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Copies taken under the lock, so tests can read while connection threads still write.
    std::vector<std::string> connectTargets() const {
        std::lock_guard lock(mutex_);
        return connectTargets_;
    }
    std::vector<std::string> proxyAuthorizations() const {
        std::lock_guard lock(mutex_);
        return proxyAuthorizations_;
    }
    // Each connection's bytes stay together, in the order the connections were accepted.
    std::string bytesFromClients() const {
        std::lock_guard lock(mutex_);
        std::string all;
        for (const auto &bytes : bytesFromClients_) all += bytes;
        return all;
    }
    // Counts every accepted connection, including those refused or rejected with 405.
    int connectionsAccepted() const {
        std::lock_guard lock(mutex_);
        return int(bytesFromClients_.size());
    }

private:
    using Fd = tunnel_proxy_detail::Fd;
    // A head of up to 64 KiB, blank line included, is accepted; a larger one gets 431.
    static constexpr std::size_t kMaxHeadBytes = 64 * 1024;

    [[noreturn]] static void fail(const char *what) {
        throw std::runtime_error(std::string("TunnelProxy: ") + what + ": " + std::strerror(errno));
    }

    // Waits until `fd` is ready for `events`; false once the proxy is stopping.
    bool wait(int fd, short events) const {
        // The stop pipe wins: when it is readable the result is false even if `fd` is ready too.
        pollfd fds[2] = {{fd, events, 0}, {stopRead_.get(), POLLIN, 0}};
        // Interrupted polls are retried; any other poll error counts as stopping.
        while (::poll(fds, 2, -1) < 0)
            if (errno != EINTR) return false;
        return !(fds[1].revents & POLLIN);
    }

    // Bytes read (0 at end of stream), or -1 on error or stop.
    ssize_t receive(int fd, char *buffer, std::size_t size) const {
        for (;;) {
            ssize_t n = ::recv(fd, buffer, size, 0);
            if (n >= 0) return n;
            if (errno == EINTR) continue;
            // When no data is there yet, it waits for readability and retries, and a stop becomes
            // -1.
            if ((errno != EAGAIN && errno != EWOULDBLOCK) || !wait(fd, POLLIN)) return -1;
        }
    }

    // Partial sends move the view forward until all bytes are out; MSG_NOSIGNAL turns a closed
    // peer into an error return instead of a SIGPIPE that would end the test process.
    bool sendAll(int fd, std::string_view data) const {
        while (!data.empty()) {
            ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (n >= 0) {
                data.remove_prefix(std::size_t(n));
            } else if (errno != EINTR && ((errno != EAGAIN && errno != EWOULDBLOCK) || !wait(fd, POLLOUT))) {
                return false;
            }
        }
        return true;
    }

    // A response with no body, for every answer that is not a tunnel.
    void reply(int fd, std::string_view status, std::string_view headers = "Connection: close\r\n") const {
        // Content-Length 0 tells the client there is no body; a failed send is not reported.
        sendAll(fd, std::string("HTTP/1.1 ").append(status).append("\r\n").append(headers).append("Content-Length: 0\r\n\r\n"));
    }

    // The slot was reserved by acceptLoop, and the vector can grow while another connection is
    // accepted, so the append happens under the lock.
    void recordFromClient(std::size_t connection, const char *data, std::size_t size) {
        std::lock_guard lock(mutex_);
        bytesFromClients_[connection].append(data, size);
    }

    void acceptLoop() {
        while (wait(listener_.get(), POLLIN)) {
            // Transient accept errors go back to waiting; any other error ends the accept loop.
            Fd client(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
            if (client.get() < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) continue;
                return;
            }
            // The lock covers both reserving the slot and starting the thread, so the index always
            // matches its slot; a thread that starts early waits here before recording.
            std::lock_guard lock(mutex_);
            std::size_t connection = bytesFromClients_.size();
            bytesFromClients_.emplace_back();
            // The Fd moves into the thread's argument, so the thread owns the socket and closes it
            // when serve returns.
            connectionThreads_.emplace_back(
                [this, connection](Fd fd) { serve(fd.get(), connection); }, std::move(client));
        }
    }

    // Reads up to the blank line; whatever followed it stays in `pending` for the next step.
    std::optional<std::string> readHead(int client, std::size_t connection, std::string &pending) {
        char buffer[16 * 1024];
        for (;;) {
            std::size_t end = pending.find("\r\n\r\n");
            // The head counts only if its blank line ends within the limit: at 65536 bytes it is
            // accepted, at 65537 it gets 431.
            if (end != std::string::npos && end + 4 <= kMaxHeadBytes) {
                std::string head = pending.substr(0, end + 4);
                pending.erase(0, end + 4);
                return head;
            }
            if (end != std::string::npos || pending.size() > kMaxHeadBytes) {
                reply(client, "431 Request Header Fields Too Large");
                return std::nullopt;
            }
            // End of stream, an error or a stop ends the connection without a reply.
            ssize_t n = receive(client, buffer, sizeof buffer);
            if (n <= 0) return std::nullopt;
            // Every byte received is recorded, heads included.
            recordFromClient(connection, buffer, std::size_t(n));
            pending.append(buffer, std::size_t(n));
        }
    }

    void serve(int client, std::size_t connection) {
        std::string pending;
        // More than one round only after a 407, when the client retries on this connection.
        while (std::optional<std::string> head = readHead(client, connection, pending)) {
            tunnel_proxy_detail::Request request = tunnel_proxy_detail::parseHead(*head);
            // Any other method gets 405 and the connection closes when the thread ends.
            if (request.method != "CONNECT") return reply(client, "405 Method Not Allowed");
            {
                std::lock_guard lock(mutex_);
                // Recorded before the mode is looked at, so refused and rejected attempts appear
                // too.
                connectTargets_.push_back(request.target);
                proxyAuthorizations_.push_back(request.authorization);
            }
            if (mode_ == Mode::refuse) return reply(client, "403 Forbidden");
            if (mode_ == Mode::requireBasicAuth && request.authorization != expectedAuthorization_) {
                reply(client, "407 Proxy Authentication Required", "Proxy-Authenticate: Basic realm=\"school\"\r\n");
                // The connection stays open for the retry, whose head may already sit in
                // `pending`.
                continue;
            }
            Fd target = connectTo(request.target);
            if (target.get() < 0) return reply(client, "502 Bad Gateway");
            // Bytes the client sent after the head, such as an early TLS hello, go to the target
            // before relaying starts.
            if (sendAll(client, "HTTP/1.1 200 Connection established\r\n\r\n") && sendAll(target.get(), pending))
                relay(client, target.get(), connection);
            return;
        }
    }

    // `target` is "host:port"; an invalid socket when it cannot be resolved or reached.
    Fd connectTo(const std::string &target) const {
        // The last colon splits host from port: "localhost:8443" gives "localhost" and "8443".
        std::size_t colon = target.rfind(':');
        if (colon == std::string::npos) return Fd();
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        // IPv4 only, and the port must be numeric.
        hints.ai_flags = AI_NUMERICSERV;
        addrinfo *found = nullptr;
        if (::getaddrinfo(target.substr(0, colon).c_str(), target.substr(colon + 1).c_str(), &hints, &found) != 0)
            return Fd();
        Fd connected;
        // Stops at the first address that connects.
        for (addrinfo *candidate = found; candidate && connected.get() < 0; candidate = candidate->ai_next) {
            Fd fd(::socket(candidate->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
            if (fd.get() < 0) continue;
            // A non-blocking connect reports EINPROGRESS; after writability, SO_ERROR holds the
            // outcome, and 0 means connected, while any failure moves on to the next address.
            if (::connect(fd.get(), candidate->ai_addr, candidate->ai_addrlen) != 0) {
                int error = 0;
                socklen_t length = sizeof error;
                if (errno != EINPROGRESS || !wait(fd.get(), POLLOUT) ||
                    ::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
                    continue;
            }
            connected = std::move(fd);
        }
        ::freeaddrinfo(found);
        // Still -1 when no address connected.
        return connected;
    }

    // Forwards each chunk read from one side to the other and records what the client sends. End
    // of stream or an error on either side, a failed send, or a stop ends the relay, and the two
    // sockets are then closed by their owners.
    void relay(int client, int target, std::size_t connection) {
        char buffer[16 * 1024];
        pollfd fds[3] = {{client, POLLIN, 0}, {target, POLLIN, 0}, {stopRead_.get(), POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 3, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // Checked before the sockets, so a stop is not delayed by pending data.
            if (fds[2].revents) return;
            for (int from = 0; from < 2; ++from) {
                if (!fds[from].revents) continue;
                ssize_t n = ::recv(fds[from].fd, buffer, sizeof buffer, 0);
                // A spurious wake-up is skipped, not treated as the end.
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
                if (n <= 0) return;
                if (from == 0) recordFromClient(connection, buffer, std::size_t(n));
                if (!sendAll(fds[1 - from].fd, std::string_view(buffer, std::size_t(n)))) return;
            }
        }
    }

    const Mode mode_;
    // Built once in the constructor.
    const std::string expectedAuthorization_;
    Fd stopRead_;
    Fd stopWrite_;
    Fd listener_;
    int port_ = 0;

    // Mutable so that the const accessors can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> connectTargets_;
    std::vector<std::string> proxyAuthorizations_;
    std::vector<std::string> bytesFromClients_;  // one entry per accepted connection
    // Joined by the destructor after the acceptor has stopped.
    std::vector<std::thread> connectionThreads_;

    std::thread acceptor_;  // last, so it starts after everything it uses exists
};

}  // namespace test_support

#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace marevo::demo {

// An answer given in place of the endpoint's real one: any status, any bytes
// (malformed JSON, Latin-1, invalid UTF-8) under any Content-Type.
struct CannedResponse {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
};

// A 200 answer that breaks off: the headers announce `announcedLength` body
// bytes (none: the body runs until the connection closes, or is chunked when
// `chunked`), only `sent` follows, and then the connection ends as `end` says.
struct CutOffResponse {
    enum class End {
        close,  // an orderly TCP close
        reset,  // a TCP reset (RST)
        hold,   // nothing more until the server stops
    };
    std::string sent;
    std::optional<std::size_t> announcedLength;
    bool chunked = false;  // `sent` is then the raw chunk framing, sent as it is
    End end = End::close;
    std::string contentType = "application/json; charset=utf-8";
};

// How one endpoint misbehaves. The steps apply in order: wait `delay`, hold
// the request when `neverAnswer`, or handle it and lose the answer when
// `answerLost`, then answer `response` or `cutOff` when set; a fault with only a
// delay lets the real handler answer late.
struct EndpointFault {
    std::chrono::milliseconds delay{0};
    bool neverAnswer = false;  // accept the request and answer nothing until the server stops
    // The real handler runs (a submission is stored), then the connection resets
    // before any answer.
    bool answerLost = false;
    std::optional<CannedResponse> response;
    std::optional<CutOffResponse> cutOff;

    static EndpointFault answering(CannedResponse response) {
        EndpointFault fault;
        fault.response = std::move(response);
        return fault;
    }
    static EndpointFault cutOffAfter(CutOffResponse cutOff) {
        EndpointFault fault;
        fault.cutOff = std::move(cutOff);
        return fault;
    }
    static EndpointFault delayedBy(std::chrono::milliseconds delay) {
        EndpointFault fault;
        fault.delay = delay;
        return fault;
    }
    static EndpointFault answerLostAfterHandling() {
        EndpointFault fault;
        fault.answerLost = true;
        return fault;
    }
    static EndpointFault unanswered() {
        EndpointFault fault;
        fault.neverAnswer = true;
        return fault;
    }
};

}  // namespace marevo::demo

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/network/http_request.h"

namespace engine::network {

// Moves requests over the wire (or pretends to): the client hands it plain copies and gets plain results
// back on any thread.
class HttpTransport {
public:
    // A plain copy of what to send; timeouts in seconds.
    struct Request {
        HttpRequest::Type type = HttpRequest::Type::GET;
        std::string url;
        std::vector<char> body;
        std::vector<std::string> headers;
        int connectTimeout = 30;
        int readTimeout = 60;
    };
    // What came back, or why nothing did.
    struct Result {
        bool received = false;  // a complete HTTP response arrived
        long status = 0;
        std::string failure;  // why nothing arrived
        std::vector<char> body;
    };
    using Completion = std::function<void(Result)>;

    virtual ~HttpTransport() = default;
    // Starts one exchange; immediate ones do not wait behind queued ones. `done` runs once, on any thread.
    virtual void send(Request request, bool immediate, Completion done) = 0;
};

}  // namespace engine::network

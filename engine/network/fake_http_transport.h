#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/network/http_transport.h"

namespace engine::network {

// A transport for tests: it records every request and sends nothing; the test answers each one, and the
// answer travels to the game thread like a real one.
class FakeHttpTransport : public HttpTransport {
public:
    // One request as the client handed it over.
    struct Recorded {
        HttpRequest::Type type;
        std::string url;
        std::string body;  // the bytes as sent
        std::vector<std::string> headers;
        bool immediate;
    };

    void send(Request request, bool immediate, Completion done) override;

    std::vector<Recorded> requests() const;
    size_t requestCount() const;
    // Answers request `index` (in send order) with a response; false when there is no such unanswered
    // request.
    bool respond(size_t index, long status, const std::string& body = std::string());
    // Answers request `index` with "no response", `text` being the failure.
    bool fail(size_t index, const std::string& text);

private:
    bool answer(size_t index, Result result);

    mutable std::mutex _mutex;
    std::vector<Recorded> _requests;
    std::vector<Completion> _pending;  // emptied once answered
};

}  // namespace engine::network

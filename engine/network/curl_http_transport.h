#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/network/http_transport.h"

namespace engine::network {

// The libcurl transport: one worker thread sends queued requests in order, each immediate request gets a
// thread of its own. Certificates and host names are always verified for https.
class CurlHttpTransport : public HttpTransport {
public:
    CurlHttpTransport() = default;
    // Waits for the exchange the queue worker is in; queued requests not yet started are dropped.
    ~CurlHttpTransport() override;

    void send(Request request, bool immediate, Completion done) override;

    // One blocking exchange.
    static Result perform(const Request& request);

private:
    void runQueue();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::pair<Request, Completion>> _queue;
    bool _stopping = false;
    std::thread _worker;
};

}  // namespace engine::network

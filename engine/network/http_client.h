#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/network/http_request.h"
#include "engine/network/http_response.h"
#include "engine/network/http_transport.h"

namespace engine {
class Scheduler;
}

namespace engine::network {

// The one HTTP client: sends requests on worker threads and delivers every response on the game thread,
// through the hand-over queue of the scheduler it is built with (the engine's). Call it from the game thread
// only.
class HttpClient {
public:
    static HttpClient* getInstance();

    // Queued: one worker sends them first in first out. The request is retained until its delivery.
    void send(HttpRequest* request);
    // Starts at once on a worker of its own, never waiting behind queued requests.
    void sendImmediate(HttpRequest* request);

    void setTimeoutForConnect(int seconds) { _connectTimeout = seconds; }
    int getTimeoutForConnect() const { return _connectTimeout; }
    void setTimeoutForRead(int seconds) { _readTimeout = seconds; }
    int getTimeoutForRead() const { return _readTimeout; }

    // Replaces the transport (null restores libcurl). Requests in flight are abandoned and released.
    void setTransportForTest(std::unique_ptr<HttpTransport> transport);
    // Requests sent and not yet delivered.
    size_t getInFlightCount() const { return _inFlight.size(); }
    // Requests the transport has not answered yet (answered ones wait for the next frame's hand-over).
    size_t getUnansweredCount() const { return _unanswered->load(); }

private:
    explicit HttpClient(Scheduler* scheduler);

    void start(HttpRequest* request, bool immediate);
    void deliver(uint64_t id, HttpTransport::Result result);
    void abandonInFlight();

    Scheduler* _scheduler;  // delivers the answers on the game thread
    std::unique_ptr<HttpTransport> _transport;
    std::map<uint64_t, HttpRequest*> _inFlight;  // retained; touched on the game thread only
    uint64_t _nextId = 1;
    // Shared with the transport's completions; a new transport starts a new count.
    std::shared_ptr<std::atomic<size_t>> _unanswered = std::make_shared<std::atomic<size_t>>(0);
    int _connectTimeout = 30;
    int _readTimeout = 60;
};

}  // namespace engine::network

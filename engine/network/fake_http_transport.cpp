/*
 * Records each request and keeps its completion at the same index until respond or fail is called.
 * Entries are never removed, so an index keeps its meaning. Both end in answer, which runs the
 * completion on the caller's thread.
 */
#include "engine/network/fake_http_transport.h"

namespace engine::network {

void FakeHttpTransport::send(Request request, bool immediate, Completion done) {
    std::lock_guard<std::mutex> lock(_mutex);
    _requests.push_back({request.type, request.url, std::string(request.body.begin(), request.body.end()),
                         request.headers, immediate});
    _pending.push_back(std::move(done));
}

std::vector<FakeHttpTransport::Recorded> FakeHttpTransport::requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

size_t FakeHttpTransport::requestCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests.size();
}

bool FakeHttpTransport::respond(size_t index, long status, const std::string& body) {
    Result result;
    result.received = true;
    result.status = status;
    result.body.assign(body.begin(), body.end());
    return answer(index, std::move(result));
}

bool FakeHttpTransport::fail(size_t index, const std::string& text) {
    Result result;
    result.failure = text;
    return answer(index, std::move(result));
}

bool FakeHttpTransport::answer(size_t index, Result result) {
    Completion done;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (index >= _pending.size() || !_pending[index]) return false;
        done = std::move(_pending[index]);
        // A moved-from std::function is in an unspecified state; the null marks this request as
        // answered, so a second answer returns false.
        _pending[index] = nullptr;
    }
    // Called after the lock is released, since the completion may send again and send takes the
    // same mutex.
    done(std::move(result));
    return true;
}

}  // namespace engine::network

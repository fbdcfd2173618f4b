#include "engine/network/http_client.h"

#include <string>

#include "engine/base/engine_services.h"
#include "engine/network/curl_http_transport.h"
#include "engine/scheduler/scheduler.h"

namespace engine::network {
namespace {

// The error text the game reads: empty for 200, the status for any other response, else the failure.
std::string errorText(const HttpTransport::Result& result) {
    if (!result.received) return result.failure.empty() ? std::string("no response") : result.failure;
    if (result.status == 200) return std::string();
    return "HTTP status " + std::to_string(result.status);
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    static HttpClient* s_instance = new HttpClient(EngineServices::getInstance()->scheduler);
    return s_instance;
}

HttpClient::HttpClient(Scheduler* scheduler)
    : _scheduler(scheduler), _transport(std::make_unique<CurlHttpTransport>()) {}

void HttpClient::send(HttpRequest* request) {
    start(request, false);
}

void HttpClient::sendImmediate(HttpRequest* request) {
    start(request, true);
}

void HttpClient::start(HttpRequest* request, bool immediate) {
    if (!request) return;
    request->retain();
    uint64_t id = _nextId++;
    _inFlight[id] = request;

    HttpTransport::Request copy;
    copy.type = request->getRequestType();
    copy.url = request->getUrl();
    copy.body.assign(request->getRequestData(), request->getRequestData() + request->getRequestDataSize());
    copy.headers = request->getHeaders();
    copy.connectTimeout = _connectTimeout;
    copy.readTimeout = _readTimeout;
    // The transport answers on any thread; only plain data crosses over, the request stays on this side
    // and the answer reaches it through the scheduler's hand-over queue.
    ++*_unanswered;
    _transport->send(
        std::move(copy), immediate,
        [this, id, scheduler = _scheduler, unanswered = _unanswered](HttpTransport::Result result) {
            --*unanswered;
            scheduler->performInGameThread(
                [this, id, result = std::move(result)]() mutable { deliver(id, std::move(result)); });
        });
}

void HttpClient::deliver(uint64_t id, HttpTransport::Result result) {
    auto found = _inFlight.find(id);
    if (found == _inFlight.end()) return;  // abandoned
    HttpRequest* request = found->second;
    _inFlight.erase(found);
    if (request->getResponseCallback()) {
        auto* response = new HttpResponse(request);
        response->setSucceed(result.received);
        response->setResponseCode(result.received ? result.status : 0);
        response->setErrorBuffer(errorText(result));
        response->setResponseData(std::move(result.body));
        // A copy: the callback may clear or replace itself on the request.
        HttpRequest::ResponseCallback callback = request->getResponseCallback();
        callback(this, response);
        response->release();
    }
    request->release();
}

void HttpClient::abandonInFlight() {
    _unanswered = std::make_shared<std::atomic<size_t>>(0);
    std::map<uint64_t, HttpRequest*> inFlight;
    inFlight.swap(_inFlight);
    for (auto& entry : inFlight) entry.second->release();
}

void HttpClient::setTransportForTest(std::unique_ptr<HttpTransport> transport) {
    abandonInFlight();
    _transport = transport ? std::move(transport) : std::make_unique<CurlHttpTransport>();
}

}  // namespace engine::network

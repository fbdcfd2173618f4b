/*
 * Runs HTTP exchanges through libcurl, each on a fresh handle. Queued requests pass from send
 * through a mutex-guarded queue to one worker, which takes them in order; an immediate request
 * goes straight to a detached thread. Both paths block in perform, and its result goes to the
 * completion on that same thread.
 */
#include "engine/network/curl_http_transport.h"

#include <curl/curl.h>

namespace engine::network {
namespace {

// libcurl wants its global set-up done once before any transfer.
void initCurlOnce() {
    static const bool s_initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)s_initialised;
}

// libcurl may deliver a body in several pieces, so each one is appended. Returning anything but
// the byte count given makes libcurl abort the transfer.
size_t appendBody(char* bytes, size_t size, size_t count, void* target) {
    auto* body = static_cast<std::vector<char>*>(target);
    body->insert(body->end(), bytes, bytes + size * count);
    return size * count;
}

// Our own header lines: libcurl's default Accept, Content-Type and Expect are switched off (an empty value
// removes them), the connection is never kept, then the request's own lines follow.
curl_slist* headerList(const HttpTransport::Request& request) {
    // Appending to null starts the list, and libcurl copies each line. The caller frees the list
    // only after the transfer, since the handle keeps just the pointer.
    curl_slist* list = nullptr;
    for (const char* line : {"Accept:", "Content-Type:", "Expect:", "Connection: close"}) {
        list = curl_slist_append(list, line);
    }
    for (const std::string& line : request.headers) list = curl_slist_append(list, line.c_str());
    return list;
}

// The request must outlive the transfer: libcurl copies the URL but only points at the POST body.
void setOptions(CURL* curl, const HttpTransport::Request& request) {
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");  // the address is used as given
    // Transfers run on several threads, so libcurl must not use signals for its time-outs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    if (request.connectTimeout > 0) {
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connectTimeout));
    }
    if (request.readTimeout > 0) {
        // A read time-out: the exchange gives up when no byte moved for that many seconds.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.readTimeout));
    }
    if (request.type == HttpRequest::Type::POST) {
        static const char kNoBody[] = "";
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // An empty vector may give a null pointer, and with null POSTFIELDS libcurl would ask a
        // read callback for the body instead.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.empty() ? kNoBody : request.body.data());
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
}

}  // namespace

CurlHttpTransport::~CurlHttpTransport() {
    {
        // Set under the lock so the worker cannot miss it between testing the condition and going
        // to sleep.
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _queue.clear();
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

void CurlHttpTransport::send(Request request, bool immediate, Completion done) {
    initCurlOnce();
    if (immediate) {
        // perform is static and the lambda does not capture the transport, so this thread may
        // outlast the object.
        std::thread([request = std::move(request), done = std::move(done)] {
            done(perform(request));
        }).detach();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.emplace_back(std::move(request), std::move(done));
        if (!_worker.joinable()) _worker = std::thread([this] { runQueue(); });
    }
    _wake.notify_one();
}

void CurlHttpTransport::runQueue() {
    for (;;) {
        std::pair<Request, Completion> next;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_stopping) return;
            next = std::move(_queue.front());
            _queue.pop_front();
        }
        // Run without the lock, so senders are not held up by an exchange and a completion may
        // itself call send.
        next.second(perform(next.first));
    }
}

HttpTransport::Result CurlHttpTransport::perform(const Request& request) {
    initCurlOnce();
    Result result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.failure = "the transfer could not be set up";
        return result;
    }
    char errors[CURL_ERROR_SIZE] = {};
    curl_slist* headers = headerList(request);
    setOptions(curl, request);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);

    CURLcode code = curl_easy_perform(curl);
    // Any final status counts as received: a 404 gives received = true and status 404.
    if (code == CURLE_OK) {
        result.received = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    } else {
        result.failure = errors[0] ? errors : curl_easy_strerror(code);
        result.body.clear();
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace engine::network

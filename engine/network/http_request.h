#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace engine::network {

class HttpClient;
class HttpResponse;

// One HTTP exchange to make: method, address, raw body bytes, extra headers and whom to tell.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };
    using ResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

    HttpRequest() = default;
    // An autoreleased request.
    static HttpRequest* create();

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    // The body is copied byte for byte (zero bytes included) and sent unchanged.
    void setRequestData(const char* data, size_t length);
    const char* getRequestData() const { return _data.data(); }
    size_t getRequestDataSize() const { return _data.size(); }
    // Extra header lines ("Name: value"), sent after the client's own.
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }
    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }
    // An empty callback clears it: a response that arrives afterwards is dropped.
    void setResponseCallback(ResponseCallback callback) { _callback = std::move(callback); }
    const ResponseCallback& getResponseCallback() const { return _callback; }

private:
    Type _type = Type::GET;
    std::string _url;
    std::vector<char> _data;
    std::vector<std::string> _headers;
    std::string _tag;
    void* _userData = nullptr;
    ResponseCallback _callback;
};

}  // namespace engine::network

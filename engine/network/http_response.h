#pragma once

#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace engine::network {

class HttpRequest;

// What came back for one request: whether a response arrived, its status, error text and body bytes.
class HttpResponse : public Ref {
public:
    // Keeps the request alive for as long as the response lives.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return _request; }
    // True when a complete HTTP response was received, whatever its status.
    bool isSucceed() const { return _succeed; }
    long getResponseCode() const { return _responseCode; }
    // Empty for status 200, "HTTP status <code>" for any other status, the failure when nothing arrived.
    const char* getErrorBuffer() const { return _error.c_str(); }
    // The raw body bytes, whatever the status.
    std::vector<char>* getResponseData() { return &_data; }

    void setSucceed(bool succeed) { _succeed = succeed; }
    void setResponseCode(long code) { _responseCode = code; }
    void setErrorBuffer(const std::string& error) { _error = error; }
    void setResponseData(std::vector<char> data) { _data = std::move(data); }

private:
    HttpRequest* _request;
    bool _succeed = false;
    long _responseCode = 0;
    std::string _error;
    std::vector<char> _data;
};

}  // namespace engine::network

/*
 * Creates autoreleased requests and replaces their body bytes; a null pointer or a zero length
 * leaves the body empty.
 */
#include "engine/network/http_request.h"

namespace engine::network {

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

void HttpRequest::setRequestData(const char* data, size_t length) {
    if (data && length) {
        _data.assign(data, data + length);
    } else {
        _data.clear();
    }
}

}  // namespace engine::network

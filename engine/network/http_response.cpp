/*
 * Holds one retain on the request from construction to destruction, and accepts a null request.
 */
#include "engine/network/http_response.h"

#include "engine/network/http_request.h"

namespace engine::network {

HttpResponse::HttpResponse(HttpRequest* request) : _request(request) {
    if (_request) _request->retain();
}

HttpResponse::~HttpResponse() {
    if (_request) _request->release();
}

}  // namespace engine::network

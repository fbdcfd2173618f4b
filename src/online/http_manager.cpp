/*
 * Posts one login to the game server's host and splits the reply into numbered string settings,
 * which the typed getters parse anew on each read. The reply arrives later in a callback, so a
 * getter called right after Create still sees the values of an earlier reply, or "0".
 */
#include "online/http_manager.h"

#include <cstdio>
#include <cstdlib>

#include "common/tools.h"
#include "engine/network/http_client.h"
#include "engine/network/http_request.h"
#include "engine/network/http_response.h"
#include "engine/storage/user_default.h"
#include "online/net_keys.h"
#include "online/net_manager.h"

HttpManager* HttpManager::s_Instance = nullptr;

namespace {

std::string FlagKey(int i) {
    char key[32];
    std::snprintf(key, sizeof(key), "httpFlag%d", i);
    return key;
}

}  // namespace

HttpManager* HttpManager::GetInstance() {
    if (!s_Instance) s_Instance = new HttpManager();
    return s_Instance;
}

std::string HttpManager::GetLoginUrl() {
    const std::string& address = NetManager::GetAddress();
    const size_t scheme = address.find("://");
    const size_t pathStart = scheme == std::string::npos ? std::string::npos : address.find('/', scheme + 3);
    char query[160];
    std::snprintf(query, sizeof(query), "zelkova/login.php?appkey=%s&channel=%s", kHttpAppKey, kHttpChannel);
    return address.substr(0, pathStart) + "/" + query;
}

bool HttpManager::Create() {
    if (!NetManager::IsAddressAllowed()) return false;
    using engine::network::HttpRequest;
    HttpRequest* request = HttpRequest::create();
    request->setRequestType(HttpRequest::Type::POST);
    request->setUrl(GetLoginUrl());
    request->setResponseCallback([](engine::network::HttpClient*, engine::network::HttpResponse* response) {
        // A failed request or any status but 200 leaves the stored flags as they were.
        if (!response->isSucceed() || response->getResponseCode() != 200) return;
        const std::vector<char>& body = *response->getResponseData();
        std::vector<std::string> flags = Func_Split(std::string(body.begin(), body.end()), ',');
        // A reply shorter than the previous one overwrites just its own indexes; higher flags keep
        // their old values.
        for (int i = 0; i < static_cast<int>(flags.size()) && i < kMaxFlags; ++i)
            engine::UserDefault::getInstance()->setStringForKey(FlagKey(i).c_str(), flags[i]);
    });
    engine::network::HttpClient::getInstance()->send(request);
    return true;
}

std::string HttpManager::GetStringFlag(int i) const {
    return engine::UserDefault::getInstance()->getStringForKey(FlagKey(i).c_str(), "0");
}

int HttpManager::GetIntFlag(int i) const {
    return std::atoi(GetStringFlag(i).c_str());
}

float HttpManager::GetFloatFlag(int i) const {
    return static_cast<float>(std::strtod(GetStringFlag(i).c_str(), nullptr));
}

// Compares the exact text, so "true" or "01" reads as false.
bool HttpManager::GetBoolFlag(int i) const {
    return GetStringFlag(i) == "1";
}

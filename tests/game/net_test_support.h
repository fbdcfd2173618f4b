#pragma once

#include <string>
#include <vector>

#include <openssl/evp.h>
#include <openssl/md5.h>
#include <rapidjson/document.h>

#include "engine/network/fake_http_transport.h"
#include "engine/testing/test_support.h"
#include "online/net_keys.h"
#include "online/net_manager.h"

// The game-server exchange as a test sees it on the fake transport: requests opened back into their JSON,
// replies sealed the way the server seals them. Both are computed with OpenSSL here, apart from the
// client's own envelope code, so a fault in one is not mirrored by the other.
namespace net_test {

// The loopback address the fixtures give the client.
inline constexpr char kAddress[] = "http://127.0.0.1:9/gildmere/";

inline std::string Md5Hex(const std::string& bytes) {
    unsigned char digest[MD5_DIGEST_LENGTH];
    EVP_Digest(bytes.data(), bytes.size(), digest, nullptr, EVP_md5(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return hex;
}

inline std::string Xor(std::string bytes, const char* key) {
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ key[i % kNetKeyCycle]);
    return bytes;
}

inline std::string Base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n);
    return out;
}

inline std::string Unbase64(const std::string& text) {
    std::string out(text.size(), '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::string();
    size_t pad = 0;
    while (pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
    out.resize(n - pad);
    return out;
}

// The body the server answers with for a reply text.
inline std::string SealReply(const std::string& json) {
    return Md5Hex(json) + Base64(Xor(json, kNetResponseKey));
}

// One request as the client sent it.
struct Sent {
    size_t index;      // in the fake transport's order, for respond()
    std::string path;  // after the base address
    std::string json;  // the opened request text ("" for an empty body)
    bool digestOk;
};

inline engine::network::FakeHttpTransport* Fake() {
    return engine::testing::fakeHttp();
}

// Every request since `from` (a request count taken earlier), optionally only those to `path`.
inline std::vector<Sent> SentRequests(const std::string& path = "", size_t from = 0) {
    std::vector<Sent> sent;
    const auto requests = Fake()->requests();
    for (size_t i = from; i < requests.size(); ++i) {
        const std::string& url = requests[i].url;
        const size_t base = url.find("/gildmere/");
        Sent one{i, base == std::string::npos ? url : url.substr(base + 10), "", false};
        const std::string& body = requests[i].body;
        if (body.size() >= 32) {
            one.json = Xor(Unbase64(body.substr(32)), kNetRequestKey);
            one.digestOk = Md5Hex(one.json) == body.substr(0, 32);
        }
        if (path.empty() || one.path == path) sent.push_back(one);
    }
    return sent;
}

inline rapidjson::Document Json(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    return doc;
}

// The "log" texts of the remote log lines since `from`.
inline std::vector<std::string> LoggedLines(size_t from = 0) {
    std::vector<std::string> lines;
    for (const Sent& sent : SentRequests("common/logInfo", from))
        lines.push_back(Json(sent.json)["log"].GetString());
    return lines;
}

// The funnel events since `from`, as "key=value".
inline std::vector<std::string> FunnelEvents(size_t from = 0) {
    std::vector<std::string> events;
    for (const Sent& sent : SentRequests("common/event", from)) {
        rapidjson::Document doc = Json(sent.json);
        events.push_back(std::string(doc["key"].GetString()) + "=" + doc["value"].GetString());
    }
    return events;
}

inline size_t Mark() {
    return Fake()->requestCount();
}

// Answers request `index` with a sealed reply text.
inline bool Reply(size_t index, const std::string& json) {
    return Fake()->respond(index, 200, SealReply(json));
}

}  // namespace net_test

// The server message envelope: building a request body (GetEncryptParam: JSON text, MD5, XOR, Base64) and
// opening a reply (ParseResult: Base64, XOR, MD5 check, JSON parse), against the floor of the same digest,
// XOR and Base64 work done straight on OpenSSL over the same bytes.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <openssl/evp.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/network/http_request.h"
#include "engine/network/http_response.h"
#include "online/net_keys.h"
#include "online/net_manager.h"

namespace {

// A request text of about `size` bytes: {"uid":"...","key":"...","data":"xxxx..."}.
rapidjson::Document Request(size_t size) {
    // The members and punctuation around the data take 93 characters, so a size of 256 gives 166
    // x's and a text of 259 bytes. The size must be at least 90, since below that the unsigned
    // subtraction wraps to a huge length.
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& a = doc.GetAllocator();
    doc.AddMember("uid", "0123456789abcdef0123456789abcdef", a);
    doc.AddMember("key", "fedcba9876543210fedcba9876543210", a);
    // Passing the allocator makes the value copy its text, because the std::string dies with this
    // statement; the literals above outlive the document and are only referenced.
    doc.AddMember("data", rapidjson::Value(std::string(size - 90, 'x').c_str(), a), a);
    return doc;
}

// The 16 digest bytes become 32 lowercase hex digits, high half first, so 0xa7 gives "a7".
// BM_ReplyFloor relies on that fixed length to split a body.
std::string Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < len; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

// The digest is taken over the plain bytes, not the scrambled ones, and stands in front of the
// Base64. The key must hold kNetKeyCycle characters, as the XOR starts over after that many.
std::string Floor(const std::string& bytes, const char* key) {
    std::string scrambled = bytes;
    for (size_t i = 0; i < scrambled.size(); ++i) scrambled[i] ^= key[i % kNetKeyCycle];
    // Four characters per started group of three bytes, plus one for the NUL that EVP_EncodeBlock
    // writes and the resize cuts off: 259 bytes make 87 groups, so 349 are reserved and 348 kept.
    std::string out(4 * ((scrambled.size() + 2) / 3) + 1, '\0');
    out.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                               reinterpret_cast<const unsigned char*>(scrambled.data()), scrambled.size()));
    return Md5Hex(bytes) + out;
}

std::string Text(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

void BM_GetEncryptParam(benchmark::State& state) {
    rapidjson::Document request = Request(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(NetManager::GetInstance()->GetEncryptParam(request).size());
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GetEncryptParam)->Arg(256)->Arg(4096);

void BM_RequestFloor(benchmark::State& state) {
    // The JSON is written before the timed loop, so this floor leaves out the serialising that
    // GetEncryptParam is timed with.
    const std::string json = Text(Request(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Floor(json, kNetRequestKey).size());
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RequestFloor)->Arg(256)->Arg(4096);

void BM_ParseResult(benchmark::State& state) {
    rapidjson::Document reply = Request(state.range(0));
    reply.AddMember("retCode", 0, reply.GetAllocator());
    // Floor builds the reply too, with the response key in place of the request key, and outside
    // the loop so that sealing is not timed.
    const std::string body = Floor(Text(reply), kNetResponseKey);
    auto* request = new engine::network::HttpRequest();
    auto* response = new engine::network::HttpResponse(request);
    request->release();
    response->setSucceed(true);
    response->setResponseCode(200);
    for (auto _ : state) {
        // Filling the response is part of the timed pass; BM_ReplyFloor copies the body each pass
        // as well, to stay comparable.
        response->setResponseData(std::vector<char>(body.begin(), body.end()));
        rapidjson::Document doc;
        benchmark::DoNotOptimize(NetManager::GetInstance()->ParseResult(response, doc));
    }
    response->release();
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseResult)->Arg(256)->Arg(4096);

// Opening the same reply without the JSON: Base64, XOR, MD5 and the digest compare.
void BM_ReplyFloor(benchmark::State& state) {
    rapidjson::Document reply = Request(state.range(0));
    reply.AddMember("retCode", 0, reply.GetAllocator());
    const std::string body = Floor(Text(reply), kNetResponseKey);
    for (auto _ : state) {
        std::vector<char> copy(body.begin(), body.end());
        std::string plain(copy.size(), '\0');
        // The Base64 starts after the 32 digest characters. The buffer is as long as the whole
        // body, more than the three bytes per four characters the decoder writes.
        int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&plain[0]),
                                reinterpret_cast<const unsigned char*>(copy.data() + 32), copy.size() - 32);
        plain.resize(n);
        for (size_t i = 0; i < plain.size(); ++i) plain[i] ^= kNetResponseKey[i % kNetKeyCycle];
        benchmark::DoNotOptimize(Md5Hex(plain) == std::string(copy.data(), 32));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReplyFloor)->Arg(256)->Arg(4096);

}  // namespace

/*
 * Wraps and unwraps the text envelope around JSON bodies: the MD5 of the plain JSON as 32 hex
 * digits, then the Base64 of that JSON XORed with a repeating key. Open reads what SealRequest
 * builds, while Seal makes replies under a separate key. Digests are compared as text, so both
 * sides must use the lower-case hex made here.
 */
#include "server_envelope.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "online/net_keys.h"

namespace {

std::string Hex(const unsigned char* bytes, size_t len) {
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(len * 2);
    for (size_t i = 0; i < len; ++i) {
        hex += kHex[bytes[i] >> 4];
        hex += kHex[bytes[i] & 15];
    }
    return hex;
}

std::string Digest(const EVP_MD* md, const std::string& bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), out, &len, md, nullptr);
    return Hex(out, len);
}

// XOR undoes itself, so the same call scrambles and restores. The key restarts after kNetKeyCycle
// characters and must be at least that long.
void Xor(std::string& bytes, const char* key) {
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ key[i % kNetKeyCycle]);
}

// EVP_EncodeBlock writes 4 characters for each started group of 3 bytes, plus a NUL that needs the
// extra byte. For 4 bytes the buffer is 9 and the result is cut to 8.
std::string Base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n);
    return out;
}

bool Unbase64(const std::string& text, std::string& out) {
    if (text.size() % 4 != 0) return false;
    out.assign(text.size(), '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return false;
    // EVP_DecodeBlock counts padding as zero bytes, so they are cut off by hand: "QQ==" decodes to
    // 3 bytes, has 2 pads and leaves 1.
    size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
    out.resize(static_cast<size_t>(n) - pad);
    return true;
}

std::string SealWith(const std::string& json, const char* key) {
    std::string scrambled = json;
    Xor(scrambled, key);
    return ServerEnvelope::Md5Hex(json) + Base64(scrambled);
}

}  // namespace

bool ServerEnvelope::Open(const std::string& body, std::string& json) {
    // The length test comes first because substr(32) throws on a shorter body. json is overwritten
    // even when the result is false, so callers must use it only on true.
    if (body.size() < 32 || !Unbase64(body.substr(32), json)) return false;
    Xor(json, kNetRequestKey);
    // The digest covers the plain JSON, so it can be checked only after the XOR; a wrong key or a
    // changed body fails here.
    return Md5Hex(json) == body.substr(0, 32);
}

std::string ServerEnvelope::Seal(const std::string& json) {
    return SealWith(json, kNetResponseKey);
}

std::string ServerEnvelope::SealRequest(const std::string& json) {
    return SealWith(json, kNetRequestKey);
}

std::string ServerEnvelope::Md5Hex(const std::string& bytes) {
    return Digest(EVP_md5(), bytes);
}

std::string ServerEnvelope::Sha256Hex(const std::string& bytes) {
    return Digest(EVP_sha256(), bytes);
}

std::string ServerEnvelope::HmacHex(const std::string& key, const std::string& bytes) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out, &len);
    return Hex(out, len);
}

std::string ServerEnvelope::RandomHex128() {
    // 16 bytes are 128 bits and come out as 32 hex digits.
    unsigned char bytes[16];
    RAND_bytes(bytes, sizeof(bytes));
    return Hex(bytes, sizeof(bytes));
}

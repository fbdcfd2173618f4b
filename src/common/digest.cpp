#include "common/digest.h"

#include <openssl/evp.h>

#include "engine/storage/base64.h"

std::string GetMD5Hex(const void* data, size_t len) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLen = 0;
    static const unsigned char kEmpty = 0;
    if (!EVP_Digest(data ? data : &kEmpty, data ? len : 0, digest, &digestLen, EVP_md5(), nullptr)) return "";
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digestLen * 2);
    for (unsigned int i = 0; i < digestLen; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0f];
    }
    return hex;
}

std::string GetMD5Hex(const std::string& data) {
    return GetMD5Hex(data.data(), data.size());
}

std::string EncodeBase64(const void* data, size_t len) {
    if (!data || len == 0) return "";
    return engine::Base64::encode(std::string(static_cast<const char*>(data), len));
}

std::string EncodeBase64(const std::string& data) {
    return engine::Base64::encode(data);
}

bool DecodeBase64(const std::string& text, std::string& out) {
    out.clear();
    // Transport text carries no line breaks or blanks, unlike the settings file the engine's decoder serves.
    if (text.find_first_of(" \t\n\r") != std::string::npos) return false;
    return engine::Base64::decode(text, out);
}

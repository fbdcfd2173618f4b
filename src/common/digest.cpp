/*
 * Wraps OpenSSL's EVP calls for MD5 hex digests and Base64 text; the string overloads forward to
 * the pointer versions, and failure yields an empty result.
 */
#include "common/digest.h"

#include <openssl/evp.h>

std::string GetMD5Hex(const void* data, size_t len) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLen = 0;
    static const unsigned char kEmpty = 0;
    // Null data is hashed as empty input, whatever length was passed.
    if (!EVP_Digest(data ? data : &kEmpty, data ? len : 0, digest, &digestLen, EVP_md5(), nullptr)) return "";
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digestLen * 2);
    for (unsigned int i = 0; i < digestLen; ++i) {
        // High half first: byte 0x3f becomes "3f".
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
    // Each started group of 3 bytes takes 4 characters, plus one for the terminating zero
    // EVP_EncodeBlock writes: 5 bytes need 8 + 1. The resize below drops that zero.
    std::string text(4 * ((len + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&text[0]),
                                  static_cast<const unsigned char*>(data), static_cast<int>(len));
    text.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return text;
}

std::string EncodeBase64(const std::string& data) {
    return EncodeBase64(data.data(), data.size());
}

bool DecodeBase64(const std::string& text, std::string& out) {
    out.clear();
    // Transport text: whole groups of four, no line breaks or blanks, padding only at the end.
    if (text.size() % 4 != 0 || text.find_first_of(" \t\n\r") != std::string::npos) return false;
    size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
    // An '=' before the counted padding is rejected: "T===" counts 2, but its first '=' is at 1.
    if (text.find('=') < text.size() - pad) return false;
    if (text.empty()) return true;
    out.resize(text.size() / 4 * 3);
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) {
        out.clear();
        return false;
    }
    // EVP_DecodeBlock counts padding as decoded bytes: "TQ==" returns 3, and taking off 2 leaves
    // the single real byte.
    out.resize(static_cast<size_t>(n) - pad);
    return true;
}

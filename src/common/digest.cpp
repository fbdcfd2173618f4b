#include "common/digest.h"

#include <openssl/evp.h>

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
    std::string text(4 * ((len + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&text[0]),
                                        static_cast<const unsigned char*>(data), static_cast<int>(len));
    text.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return text;
}

std::string EncodeBase64(const std::string& data) {
    return EncodeBase64(data.data(), data.size());
}

namespace {

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Whole groups of four, the alphabet only, and at most two '=' at the very end.
bool IsPaddedBase64(const std::string& text, size_t& padding) {
    padding = 0;
    if (text.size() % 4 != 0) return false;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (!IsBase64Char(text[i])) return false;
    }
    return true;
}

}  // namespace

bool DecodeBase64(const std::string& text, std::string& out) {
    out.clear();
    size_t padding = 0;
    if (!IsPaddedBase64(text, padding)) return false;
    if (text.empty()) return true;
    std::string bytes(text.size() / 4 * 3, '\0');
    const int decoded =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&bytes[0]),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (decoded < 0) return false;
    // The block decoder counts the padding as zero bytes.
    bytes.resize(static_cast<size_t>(decoded) - padding);
    out.swap(bytes);
    return true;
}

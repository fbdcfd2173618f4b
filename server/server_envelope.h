#pragma once

#include <string>

// The server's side of the message envelope, on OpenSSL: a request body is the MD5 of the JSON text in
// lowercase hex followed by Base64 of the text XORed with the request key; a reply the same with the
// response key.
class ServerEnvelope {
public:
    // The JSON text of a request body; false when it is too short, not Base64 or fails its digest.
    static bool Open(const std::string& body, std::string& json);
    // The reply body of a JSON text.
    static std::string Seal(const std::string& json);
    // Request bodies as the game builds them (for tools and benchmarks).
    static std::string SealRequest(const std::string& json);

    static std::string Md5Hex(const std::string& bytes);
    static std::string Sha256Hex(const std::string& bytes);
    // HMAC-SHA256 of the bytes under key, in lowercase hex.
    static std::string HmacHex(const std::string& key, const std::string& bytes);
    // 128 random bits as 32 lowercase hex characters.
    static std::string RandomHex128();
};

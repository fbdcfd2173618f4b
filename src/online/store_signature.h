#pragma once

#include <string>

// Checks the store's signature of a purchase record: RSASSA-PKCS1-v1_5 with SHA-256 over the record's bytes,
// the signature in Base64, the store's public key as Base64 of its DER (SubjectPublicKeyInfo).
class StoreSignature {
public:
    // False for a bad or empty key, a signature that is not Base64 or one that does not match.
    static bool Verify(const std::string& publicKeyBase64, const std::string& data,
                       const std::string& signatureBase64);
};

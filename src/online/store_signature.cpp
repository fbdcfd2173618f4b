/*
 * Decodes the key and the signature from Base64 and lets OpenSSL check the record against them;
 * each step that fails ends in false.
 */
#include "online/store_signature.h"

#include <memory>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include "common/digest.h"

bool StoreSignature::Verify(const std::string& publicKeyBase64, const std::string& data,
                            const std::string& signatureBase64) {
    std::string der, signature;
    if (publicKeyBase64.empty() || !DecodeBase64(publicKeyBase64, der) ||
        !DecodeBase64(signatureBase64, signature) || signature.empty())
        return false;
    // d2i_PUBKEY moves the pointer it is given forward, so it gets this separate one.
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        d2i_PUBKEY(nullptr, &bytes, static_cast<long>(der.size())), &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The verify call follows the key's own type, so other kinds of key are turned away here.
    if (!key || !context || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA) return false;
    if (EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) return false;
    // Only 1 means a match; 0 and negative results both count as failure.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(data.data()),
                            data.size()) == 1;
}

/*
 * Puts a digest in front of a payload and XORs the payload with a key, then reverses both when
 * reading. Store and Load add the stored settings on top of Wrap and Unwrap, which work on memory
 * alone. The digest covers the plain bytes, so it can be compared only after decoding with the key
 * used for wrapping. The version is checked in Load alone; a direct caller of Unwrap gets a
 * payload of any version.
 */
#include "data/save_envelope.h"

#include <cstdint>
#include <cstring>

#include "common/digest.h"
#include "common/tools.h"
#include "data/save_keys.h"
#include "engine/storage/user_default.h"

std::string SaveEnvelope::Wrap(const void* payload, int len, const char* key) {
    if (!payload || len < 0) len = 0;
    std::string wrapped(static_cast<size_t>(kHeaderLength), '\0');
    // Replacing exactly 32 characters leaves the zero at index 32, where Unwrap expects the digest
    // text to end.
    wrapped.replace(0, 32, GetMD5Hex(payload, static_cast<size_t>(len)));
    const size_t start = wrapped.size();
    if (len > 0) wrapped.append(static_cast<const char*>(payload), static_cast<size_t>(len));
    XorCrypt(key, kSaveKeyCycle, reinterpret_cast<unsigned char*>(&wrapped[start]), len);
    return wrapped;
}

bool SaveEnvelope::Unwrap(const void* wrapped, int len, const char* key, std::string& payload) {
    payload.clear();
    if (!wrapped || len < kHeaderLength) return false;
    const char* bytes = static_cast<const char*>(wrapped);
    // The digest text ends at its zero byte.
    const std::string digest(bytes, strnlen(bytes, kHeaderLength));
    std::string plain(bytes + kHeaderLength, static_cast<size_t>(len - kHeaderLength));
    XorCrypt(key, kSaveKeyCycle, reinterpret_cast<unsigned char*>(&plain[0]), static_cast<int>(plain.size()));
    if (GetMD5Hex(plain) != digest) return false;
    payload.swap(plain);
    return true;
}

void SaveEnvelope::Store(const std::string& name, const void* payload, int len, const char* key) {
    const std::string wrapped = Wrap(payload, len, key);
    engine::UserDefault::getInstance()->setDataForKey(
        name, engine::Data(reinterpret_cast<const unsigned char*>(wrapped.data()), wrapped.size()));
}

bool SaveEnvelope::Load(const std::string& name, const char* key, std::string& payload) {
    const engine::Data stored = engine::UserDefault::getInstance()->getDataForKey(name);
    if (stored.isNull() || !Unwrap(stored.getBytes(), static_cast<int>(stored.getSize()), key, payload)) {
        return false;
    }
    // A payload under four bytes leaves version at 0 and is refused, even when its digest matched.
    int32_t version = 0;
    if (payload.size() >= sizeof(version)) memcpy(&version, payload.data(), sizeof(version));
    if (version == kPayloadVersion) return true;
    payload.clear();
    return false;
}

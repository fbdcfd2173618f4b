#pragma once

#include <string>

namespace engine {

// The device's own secret, for sealing stored values that must not be readable or forgeable outside the
// app (AES-256-GCM). A phone's platform keeps it in its key store; this stand-in keeps a random key per
// install in "device.key" (mode 0600) beside the stored settings file, or in memory while the settings
// have no file.
class DeviceKey {
public:
    static constexpr size_t kKeySize = 32;
    // Bytes a sealed value is longer than its plain text: the nonce and the tag.
    static constexpr size_t kSealOverhead = 12 + 16;
    static constexpr const char* kFileName = "device.key";

    // plain encrypted and authenticated under the key, context bound to it: nonce, cipher text, tag.
    static std::string seal(const std::string& plain, const std::string& context);
    // False (plain emptied) when the bytes were not sealed under this key and context, or were changed.
    static bool unseal(const std::string& sealed, const std::string& context, std::string& plain);

    // Forgets the key in use; the next seal or unseal reads (or creates) it again.
    static void resetForTest();
};

}  // namespace engine

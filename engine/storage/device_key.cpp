/*
 * Seals strings with AES-256-GCM under a random key that is kept in a file beside the settings
 * file. seal and unseal both get the key from currentKey, which caches it together with its path
 * and reads or makes another when the settings path changes. A sealed value is the nonce, the
 * cipher text and the tag in a row, and unseal cuts it up in that order. The cached key is shared
 * state without a lock, so calls must not overlap between threads.
 */
#include "engine/storage/device_key.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "engine/base/log.h"
#include "engine/storage/storage_files.h"
#include "engine/storage/user_default.h"

namespace engine {

namespace {

// This and kTagSize add up to kSealOverhead in the header; a change to one must be matched there,
// or unseal cuts in the wrong places.
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

struct KeyState {
    std::string filePath;  // where the key in use came from; "" for the in-memory key
    std::string key;
};

KeyState& state() {
    static KeyState s;
    return s;
}

// Gives an empty string when the generator fails; seal tests for that, and both seal and unseal
// check the key's size.
std::string randomBytes(size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<int>(count)) != 1) return "";
    return bytes;
}

std::string keyFileBesideSettings() {
    const std::string& settings = UserDefault::getInstance()->getStorageFilePath();
    if (settings.empty()) return "";
    const size_t slash = settings.rfind('/');
    // Settings at "/data/s.xml" give "/data/device.key"; a path without a slash gives the bare
    // file name, relative to the working folder.
    return (slash == std::string::npos ? std::string() : settings.substr(0, slash + 1)) +
           DeviceKey::kFileName;
}

enum class KeyRead { OK, MISSING, BAD };

// A key file that exists but is unreadable or of another size is BAD: it is kept, never written over.
KeyRead readKeyFile(const std::string& path, std::string& key) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Only a file that does not exist is MISSING; one that may not be opened, for example, is BAD
    // and so is not replaced by a new key in place.
    if (fd < 0) return errno == ENOENT ? KeyRead::MISSING : KeyRead::BAD;
    // Asks for one byte more than a key has, so a longer file shows as 33 bytes read and is
    // refused instead of being cut to its first 32.
    std::string bytes(DeviceKey::kKeySize + 1, '\0');
    const ssize_t got = read(fd, &bytes[0], bytes.size());
    close(fd);
    if (got != static_cast<ssize_t>(DeviceKey::kKeySize)) return KeyRead::BAD;
    bytes.resize(DeviceKey::kKeySize);
    key.swap(bytes);
    return KeyRead::OK;
}

// A temporary file of mode 0600 in the same folder, synced, renamed over path, and the folder synced.
bool writeKeyFile(const std::string& path, const std::string& key) {
    const std::string temp = path + ".tmp";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    // open applies its mode only to a file it creates, so fchmod also covers a leftover temporary
    // file, before key bytes go in. The sync comes before the rename, so the final name does not
    // appear before the content is on disk.
    const bool written = fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                         write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
                         fsync(fd) == 0;
    close(fd);
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    StorageFiles::syncFolderOf(path);
    return true;
}

// A damaged key file is moved aside so the sealed values it opened stay recoverable by hand; true when
// the place is free for a new key.
bool setAsideBadKey(const std::string& path) {
    const std::string aside = StorageFiles::moveAside(path);
    if (aside.empty()) {
        log("DeviceKey: %s does not read as a key and cannot be moved aside; a key for this run only",
            path.c_str());
        return false;
    }
    log("DeviceKey: %s does not read as a key, kept as %s; a new key is made", path.c_str(), aside.c_str());
    return true;
}

// The key for the current settings file: read from beside it, else made and kept there.
const std::string& currentKey() {
    KeyState& s = state();
    const std::string path = keyFileBesideSettings();
    // The cached key holds for one path only. Once the settings get a file, the in-memory key is
    // dropped, and values sealed under it no longer open.
    if (!s.key.empty() && s.filePath == path) return s.key;
    s.filePath = path;
    s.key.clear();
    const KeyRead read = path.empty() ? KeyRead::MISSING : readKeyFile(path, s.key);
    if (read == KeyRead::OK) return s.key;
    // The order of the tests matters: the old file is moved aside only when it is BAD. If that
    // fails, it stays in place and the new key is not written.
    const bool keep = !path.empty() && (read == KeyRead::MISSING || setAsideBadKey(path));
    s.key = randomBytes(DeviceKey::kKeySize);
    // A failed write is logged and the key stays in use, but a later run cannot read it back.
    if (keep && !writeKeyFile(path, s.key)) log("DeviceKey: cannot write %s", path.c_str());
    return s.key;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytesOf(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}
unsigned char* bytesOf(std::string& s) {
    return reinterpret_cast<unsigned char*>(&s[0]);
}

}  // namespace

std::string DeviceKey::seal(const std::string& plain, const std::string& context) {
    const std::string& key = currentKey();
    // GCM must not use a nonce twice under one key, so each call draws a new one; sealing the same
    // text again therefore gives different bytes.
    const std::string nonce = randomBytes(kNonceSize);
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (key.size() != kKeySize || nonce.empty() || !ctx) return "";
    // GCM cipher text is as long as the plain text, so the tag starts right at plain.size().
    std::string cipher(plain.size() + kTagSize, '\0');
    int len = 0, tail = 0;
    // The call with a null output feeds in the context, which is authenticated but not stored:
    // unseal must be given the same one. It has to come before the plain text, and the tag can be
    // fetched only after the final step.
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytesOf(key), bytesOf(nonce)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytesOf(context), static_cast<int>(context.size())) !=
            1 ||
        EVP_EncryptUpdate(ctx.get(), bytesOf(cipher), &len, bytesOf(plain), static_cast<int>(plain.size())) !=
            1 ||
        EVP_EncryptFinal_ex(ctx.get(), bytesOf(cipher) + len, &tail) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, bytesOf(cipher) + plain.size()) != 1) {
        return "";
    }
    return nonce + cipher;
}

bool DeviceKey::unseal(const std::string& sealed, const std::string& context, std::string& plain) {
    // Cleared before sealed is read, so the two must not be the same string.
    plain.clear();
    // A sealed empty text is exactly kSealOverhead bytes long and passes.
    if (sealed.size() < kSealOverhead) return false;
    const std::string& key = currentKey();
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (key.size() != kKeySize || !ctx) return false;
    const size_t cipherSize = sealed.size() - kSealOverhead;
    std::string nonce = sealed.substr(0, kNonceSize);
    std::string tag = sealed.substr(kNonceSize + cipherSize);
    std::string out(cipherSize + 1, '\0');
    int len = 0, tail = 0;
    const unsigned char* cipher = bytesOf(sealed) + kNonceSize;
    // The final step checks the tag, which must be set before it. Until that succeeds, the
    // decrypted bytes stay in out and never reach plain.
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytesOf(key), bytesOf(nonce)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytesOf(context), static_cast<int>(context.size())) !=
            1 ||
        EVP_DecryptUpdate(ctx.get(), bytesOf(out), &len, cipher, static_cast<int>(cipherSize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, bytesOf(tag)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), bytesOf(out) + len, &tail) != 1) {
        return false;
    }
    out.resize(cipherSize);
    plain.swap(out);
    return true;
}

void DeviceKey::resetForTest() {
    // Only the cached copy goes; a key file on disk stays and is read again.
    state().filePath.clear();
    state().key.clear();
}

}  // namespace engine

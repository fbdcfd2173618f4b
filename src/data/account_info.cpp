#include "data/account_info.h"

#include <vector>

#include "data/data_archive.h"
#include "engine/storage/device_key.h"

namespace {

// Contexts bound to each sealed field, so a sealed key cannot stand in for the uid.
const char kUidContext[] = "AccountData.uid";
const char kKeyContext[] = "AccountData.key";
// The plain text of a sealed field leaves room for the nonce and tag within the field's limit.
const int kMaxSealedPlainLength =
    sAccountInfo::kMaxStringLength - static_cast<int>(engine::DeviceKey::kSealOverhead);

// s cut to at most max bytes, never inside a UTF-8 sequence.
std::string ClampAtCharacter(const std::string& s, int max) {
    if (static_cast<int>(s.size()) <= max) return s;
    size_t cut = static_cast<size_t>(max);
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return s.substr(0, cut);
}

bool WriteString(CDataArchive& archive, const std::string& s) {
    const int32_t length = static_cast<int32_t>(s.size());
    if (!archive.WriteValue(length)) return false;
    return length == 0 || archive.Write(s.data(), length);
}

bool ReadString(CDataArchive& archive, std::string& s) {
    int32_t length = 0;
    if (!archive.ReadValue(length)) return false;
    if (length < 0 || length > sAccountInfo::kMaxStringLength || length > archive.GetLeftBufferLen())
        return false;
    s.assign(reinterpret_cast<const char*>(archive.GetBuffer()), static_cast<size_t>(length));
    return archive.Seek(length) >= 0;
}

// The stored bytes of a sealed field; bytes that do not unseal are an older plain value, taken once.
std::string OpenSealed(const std::string& stored, const char* context, bool& readPlain) {
    std::string plain;
    if (engine::DeviceKey::unseal(stored, context, plain)) return plain;
    readPlain = true;
    return stored;
}

}  // namespace

void sAccountInfo::GetSaveData(char* buf, int& len) const {
    CDataArchive archive(buf, len);
    len = 0;
    if (!buf) return;
    const std::string uid =
        engine::DeviceKey::seal(ClampAtCharacter(m_strUid, kMaxSealedPlainLength), kUidContext);
    const std::string key =
        engine::DeviceKey::seal(ClampAtCharacter(m_strKey, kMaxSealedPlainLength), kKeyContext);
    const bool written = archive.WriteValue<int32_t>(1) && archive.WriteValue(m_nUserID) &&
                         WriteString(archive, uid) && WriteString(archive, key) &&
                         WriteString(archive, ClampAtCharacter(m_strName, kMaxStringLength)) &&
                         WriteString(archive, ClampAtCharacter(m_strFbid, kMaxStringLength)) &&
                         archive.WriteValue(m_nLikeNum) && archive.WriteValue(m_nInviteNum) &&
                         archive.WriteValue(m_nInviteID) && archive.WriteValue(m_llUpdateTime);
    // A payload that does not fit whole is not written at all.
    len = written ? archive.GetBufferOffset() : 0;
}

bool sAccountInfo::ParseSaveData(const char* data, int len, bool* pReadPlain) {
    std::vector<char> bytes(data, data + (data && len > 0 ? len : 0));
    CDataArchive archive(bytes.data(), static_cast<int>(bytes.size()));
    int32_t version = 0;
    sAccountInfo read;
    std::string uid, key;
    if (!archive.ReadValue(version) || version != 1 || !archive.ReadValue(read.m_nUserID) ||
        !ReadString(archive, uid) || !ReadString(archive, key) || !ReadString(archive, read.m_strName) ||
        !ReadString(archive, read.m_strFbid) || !archive.ReadValue(read.m_nLikeNum) ||
        !archive.ReadValue(read.m_nInviteNum) || !archive.ReadValue(read.m_nInviteID) ||
        !archive.ReadValue(read.m_llUpdateTime)) {
        return false;
    }
    bool readPlain = false;
    read.m_strUid = OpenSealed(uid, kUidContext, readPlain);
    read.m_strKey = OpenSealed(key, kKeyContext, readPlain);
    *this = read;
    if (pReadPlain) *pReadPlain = readPlain;
    return true;
}

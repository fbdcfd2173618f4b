#include "data/account_info.h"

#include <algorithm>
#include <vector>

#include "data/data_archive.h"
#include "engine/storage/device_key.h"

namespace {

// Contexts bound to each sealed field, so a sealed key cannot stand in for the uid.
const char kUidContext[] = "AccountData.uid";
const char kKeyContext[] = "AccountData.key";
// What a sealed field starts with (a plain login id or key never holds a zero byte), so a value that fails
// to open is known to be cipher text and is never taken as an older plain value.
const std::string kSealMark("\0SK1", sAccountInfo::kSealMarkLength);
// The plain text of a sealed field leaves room for the mark, nonce and tag within the field's limit.
const int kMaxSealedPlainLength =
    sAccountInfo::kMaxStringLength - static_cast<int>(engine::DeviceKey::kSealOverhead + kSealMark.size());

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

// Printable ASCII, as the server's login ids and keys are: what an older save kept in the clear.
bool IsPlainLoginText(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

std::string Seal(const std::string& plain, const char* context) {
    return kSealMark + engine::DeviceKey::seal(ClampAtCharacter(plain, kMaxSealedPlainLength), context);
}

// How a stored login field was read.
enum class FieldRead { SEALED, OLDER_FORM, DROPPED };

// The plain text of a stored login field. A marked value that does not open under this device's key is
// dropped; unmarked values are an older form (sealed without the mark, or plain text), to be stored again.
std::string OpenSealed(const std::string& stored, const char* context, FieldRead& how) {
    std::string plain;
    how = FieldRead::SEALED;
    if (stored.empty()) return plain;
    if (stored.compare(0, kSealMark.size(), kSealMark) == 0) {
        if (!engine::DeviceKey::unseal(stored.substr(kSealMark.size()), context, plain))
            how = FieldRead::DROPPED;
        return plain;
    }
    how = FieldRead::OLDER_FORM;
    if (engine::DeviceKey::unseal(stored, context, plain)) return plain;
    if (IsPlainLoginText(stored)) return stored;
    how = FieldRead::DROPPED;
    return "";
}

}  // namespace

void sAccountInfo::GetSaveData(char* buf, int& len) const {
    CDataArchive archive(buf, len);
    len = 0;
    if (!buf) return;
    const std::string uid = Seal(m_strUid, kUidContext);
    const std::string key = Seal(m_strKey, kKeyContext);
    const bool written = archive.WriteValue<int32_t>(1) && archive.WriteValue(m_nUserID) &&
                         WriteString(archive, uid) && WriteString(archive, key) &&
                         WriteString(archive, ClampAtCharacter(m_strName, kMaxStringLength)) &&
                         WriteString(archive, ClampAtCharacter(m_strFbid, kMaxStringLength)) &&
                         archive.WriteValue(m_nLikeNum) && archive.WriteValue(m_nInviteNum) &&
                         archive.WriteValue(m_nInviteID) && archive.WriteValue(m_llUpdateTime);
    // A payload that does not fit whole is not written at all.
    len = written ? archive.GetBufferOffset() : 0;
}

bool sAccountInfo::ParseSaveData(const char* data, int len, eLoginRead* pLoginRead) {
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
    FieldRead uidRead, keyRead;
    read.m_strUid = OpenSealed(uid, kUidContext, uidRead);
    read.m_strKey = OpenSealed(key, kKeyContext, keyRead);
    eLoginRead login = LOGIN_SEALED;
    if (uidRead == FieldRead::DROPPED || keyRead == FieldRead::DROPPED) {
        // Half a login is no login: the player registers or logs in again.
        read.m_strUid.clear();
        read.m_strKey.clear();
        login = LOGIN_DROPPED;
    } else if (uidRead == FieldRead::OLDER_FORM || keyRead == FieldRead::OLDER_FORM) {
        login = LOGIN_OLDER_FORM;
    }
    *this = read;
    if (pLoginRead) *pLoginRead = login;
    return true;
}

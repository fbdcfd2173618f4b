#pragma once

#include <cstdint>
#include <string>

// Who the player is on the game server (user id, login id, session key, name, social-network id) and the
// counters the server reports. Stored under "AccountData"; the login id and session key are sealed with the
// device key there, so a copied settings file does not carry a usable session. Never log uid, key or fbid.
struct sAccountInfo {
    int32_t m_nUserID = 0;  // 0 before registration
    std::string m_strUid;   // login id; empty = not registered
    std::string m_strKey;   // session key
    std::string m_strName = "Guest";
    std::string m_strFbid;  // bound social-network id; empty = none
    int32_t m_nLikeNum = 0;
    int32_t m_nInviteNum = 0;
    int32_t m_nInviteID = 0;     // who invited this player; 0 = none
    int64_t m_llUpdateTime = 0;  // server time of the last uploaded save

    // Longest string a payload field holds.
    static constexpr int kMaxStringLength = 1023;
    // Room for a payload with every string at its longest.
    // Bytes of the mark a sealed field starts with.
    static constexpr int kSealMarkLength = 4;
    static constexpr int kPayloadBufferSize = 4 + 4 + 4 * (4 + kMaxStringLength) + 4 + 4 + 4 + 8;

    // Writes the "AccountData" payload into buf (len in: its capacity; out: bytes written). Strings are cut
    // to kMaxStringLength bytes at a character boundary; uid and key are sealed.
    void GetSaveData(char* buf, int& len) const;
    // How the sealed uid and key of a payload were read: sealed under this device's key, in an older form
    // (unmarked: plain text or sealed before the mark), to be stored again sealed, or dropped because they
    // did not open (both are then empty).
    enum eLoginRead { LOGIN_SEALED, LOGIN_OLDER_FORM, LOGIN_DROPPED };

    // Reads a payload of len bytes. False (record unchanged) when its version is not 1, a string length is
    // above kMaxStringLength or runs past the end, or a field is missing. *pLoginRead tells how the login
    // fields were read.
    bool ParseSaveData(const char* data, int len, eLoginRead* pLoginRead = nullptr);
};

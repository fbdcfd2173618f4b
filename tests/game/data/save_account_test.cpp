/*
 * Checks how the account record is written to the settings store and read back, and which stored
 * payloads are accepted. The helpers lay down an unsealed payload, Create reads it into the live
 * account, and ResetForTest followed by Create stands for a restart. Some tests call GetSaveData
 * and ParseSaveData directly to reach the length limits. Two layers matter here: the envelope
 * opened with kSaveKey covers the whole payload, while uid and key are sealed again inside it with
 * the device key.
 */
#include <cstring>

#include "data/data_archive.h"
#include "data/save_envelope.h"
#include "data/save_keys.h"
#include "save_test_support.h"

namespace {

// An "AccountData" payload written field by field, as an older save without sealing held it.
std::string PlainPayload(int version, const std::vector<std::string>& strings, int32_t tailInts = 3) {
    // Has to be larger than the longest payload built here: a 1024-byte name with short neighbours
    // comes to 1070 bytes. The final offset cuts the unused zeros off the result.
    std::vector<char> buffer(4096, '\0');
    CDataArchive archive(buffer.data(), static_cast<int>(buffer.size()));
    archive.WriteValue<int32_t>(version);
    archive.WriteValue<int32_t>(77);
    for (const std::string& s : strings) {
        archive.WriteValue<int32_t>(static_cast<int32_t>(s.size()));
        if (!s.empty()) archive.Write(s.data(), static_cast<int>(s.size()));
    }
    // With fewer than 3 ints the 64-bit time still follows, so the payload ends up 4 bytes short
    // for each one left out.
    for (int32_t i = 0; i < tailInts; ++i) archive.WriteValue<int32_t>(i + 1);
    archive.WriteValue<int64_t>(123456789);
    return std::string(buffer.data(), static_cast<size_t>(archive.GetBufferOffset()));
}

// The envelope made here is valid, so when Create turns such a value down the reason lies in the
// payload itself.
void StoreAccountPayload(const std::string& payload) {
    SaveEnvelope::Store("AccountData", payload.data(), static_cast<int>(payload.size()), kSaveKey);
}

using SaveAccountTest = SaveDataTest;

TEST_F(SaveAccountTest, RoundTripWithUidAndKeySealed) {
    Save()->Create();
    sAccountInfo* account = Save()->GetAccountInfo();
    account->m_nUserID = 31;
    account->m_strUid = "uid-3141592653";
    account->m_strKey = "session-key-2718";
    account->m_strName = "Ann";
    account->m_strFbid = "fb-1";
    account->m_nLikeNum = 4;
    account->m_nInviteNum = 5;
    account->m_nInviteID = 6;
    // Needs more than 32 bits: a time cut to an int would come back as 0.
    account->m_llUpdateTime = 1LL << 40;
    Save()->SaveAccountData();

    std::string payload;
    // Opening the envelope removes the outer layer alone. The name is readable at this point, uid
    // and key are not.
    ASSERT_TRUE(SaveEnvelope::Load("AccountData", kSaveKey, payload));
    EXPECT_EQ(payload.find("uid-3141592653"), std::string::npos);
    EXPECT_EQ(payload.find("session-key-2718"), std::string::npos);
    EXPECT_NE(payload.find("Ann"), std::string::npos);

    Save()->ResetForTest();
    Save()->Create();
    account = Save()->GetAccountInfo();
    EXPECT_EQ(account->m_strUid, "uid-3141592653");
    EXPECT_EQ(account->m_strKey, "session-key-2718");
    EXPECT_EQ(account->m_strName, "Ann");
    EXPECT_EQ(account->m_strFbid, "fb-1");
    EXPECT_EQ(account->m_nInviteID, 6);
    EXPECT_EQ(account->m_llUpdateTime, 1LL << 40);
}

TEST_F(SaveAccountTest, PlainValuesAreTakenOnceAndStoredSealed) {
    StoreAccountPayload(PlainPayload(1, {"old-uid", "old-key", "Guest", ""}));
    Save()->Create();
    EXPECT_EQ(Save()->GetAccountInfo()->m_strUid, "old-uid");
    EXPECT_EQ(Save()->GetAccountInfo()->m_strKey, "old-key");
    EXPECT_EQ(Save()->GetAccountInfo()->m_nUserID, 77);
    EXPECT_EQ(Save()->GetAccountInfo()->m_llUpdateTime, 123456789);

    std::string payload;
    // Nothing called SaveAccountData, so Create itself must have written the payload back.
    ASSERT_TRUE(SaveEnvelope::Load("AccountData", kSaveKey, payload));
    EXPECT_EQ(payload.find("old-uid"), std::string::npos);  // stored again, sealed
    Save()->ResetForTest();
    Save()->Create();
    EXPECT_EQ(Save()->GetAccountInfo()->m_strUid, "old-uid");
}

TEST_F(SaveAccountTest, UnmarkedValuesSealedBeforeTheMarkOpenAndCipherTextIsNeverTakenAsPlain) {
    // Sealed without a mark in front; the second argument differs for uid and key.
    const std::string oldSealed = engine::DeviceKey::seal("sealed-uid", "AccountData.uid");
    const std::string oldKey = engine::DeviceKey::seal("sealed-key", "AccountData.key");
    StoreAccountPayload(PlainPayload(1, {oldSealed, oldKey, "Ann", ""}));
    Save()->Create();
    EXPECT_EQ(Save()->GetAccountInfo()->m_strUid, "sealed-uid");
    EXPECT_EQ(Save()->GetAccountInfo()->m_strKey, "sealed-key");

    // Bytes sealed under another key, marked or not, are dropped with the rest of the login.
    const std::string foreign = std::string("\0SK1", 4) + std::string(40, '\x9c');
    // The second value is the same 40 bytes without the mark. The plain key beside it is dropped
    // too, as uid and key stand or fall together.
    for (const std::string& uid : {foreign, std::string(40, '\x9c')}) {
        StoreAccountPayload(PlainPayload(1, {uid, "plain-key", "Ann", ""}));
        Save()->ResetForTest();
        Save()->Create();
        EXPECT_EQ(Save()->GetAccountInfo()->m_strUid, "");
        EXPECT_EQ(Save()->GetAccountInfo()->m_strKey, "");
        EXPECT_EQ(Save()->GetAccountInfo()->m_strName, "Ann");
    }
}

TEST_F(SaveAccountTest, RefusedPayloadsLeaveTheDefaults) {
    const std::string tooLong(1024, 'n');
    const std::string fits(1023, 'n');
    // The last case is cut from 49 bytes to 30: 8 for version and user id, then 5, 5, 7 and 4 for
    // the strings make 29, so it ends one byte into the first trailing int.
    const std::string cases[] = {
        PlainPayload(2, {"u", "k", "Ann", ""}),
        PlainPayload(1, {"u", "k", tooLong, ""}),
        PlainPayload(1, {"u", "k", "Ann", ""}, 2),  // the last fields missing
        PlainPayload(1, {"u", "k", "Ann", ""}).substr(0, 30),
    };
    for (const std::string& payload : cases) {
        StoreAccountPayload(payload);
        Save()->ResetForTest();
        Save()->Create();
        // The payloads carry user id 77 ahead of the fault, so a 0 here shows that a refused
        // payload leaves no half-read fields behind.
        EXPECT_EQ(Save()->GetAccountInfo()->m_strName, "Guest");
        EXPECT_EQ(Save()->GetAccountInfo()->m_nUserID, 0);
    }
    // A length that claims more than the payload holds.
    std::string pastEnd = PlainPayload(1, {"u", "k", "Ann", ""});
    const int32_t huge = 900;
    // Offset 18 is the name's length field: 8 bytes of header, then 4 + 1 for uid and 4 + 1 for
    // key. 900 is within the 1023-byte limit, but 27 bytes follow, so the check against the
    // remaining bytes has to catch it.
    memcpy(&pastEnd[8 + 4 + 1 + 4 + 1], &huge, 4);
    sAccountInfo account;
    EXPECT_FALSE(account.ParseSaveData(pastEnd.data(), static_cast<int>(pastEnd.size())));
    EXPECT_EQ(account.m_strName, "Guest");

    const std::string longest = PlainPayload(1, {"u", "k", fits, ""});
    EXPECT_TRUE(account.ParseSaveData(longest.data(), static_cast<int>(longest.size())));
    EXPECT_EQ(account.m_strName.size(), 1023u);
}

TEST_F(SaveAccountTest, LongStringsAreCutAtACharacter) {
    sAccountInfo account;
    // A plain cut at 1023 bytes would keep the first half of the two-byte character, so the name
    // has to stop at 1022.
    account.m_strName = std::string(1022, 'a') + "\xC3\xA9" + "tail";  // e-acute straddles byte 1023
    account.m_strFbid = std::string(5000, 'f');
    account.m_strUid = std::string(3000, 'u');
    std::vector<char> buffer(sAccountInfo::kPayloadBufferSize, '\0');
    // Passed by reference: the buffer's capacity goes in, the number of bytes written comes out,
    // and 0 comes out for a null buffer.
    int len = static_cast<int>(buffer.size());
    account.GetSaveData(buffer.data(), len);
    ASSERT_GT(len, 0);

    sAccountInfo read;
    ASSERT_TRUE(read.ParseSaveData(buffer.data(), len));
    EXPECT_EQ(read.m_strName, std::string(1022, 'a'));
    EXPECT_EQ(read.m_strFbid.size(), 1023u);
    // For uid the 1023-byte limit applies to the sealed form, so the mark and the seal's overhead
    // come off the text that fits.
    EXPECT_EQ(read.m_strUid,
              std::string(1023 - engine::DeviceKey::kSealOverhead - sAccountInfo::kSealMarkLength, 'u'));

    int none = 100;
    account.GetSaveData(nullptr, none);
    EXPECT_EQ(none, 0);
}

TEST_F(SaveAccountTest, GuestNameAndEmptySocialIdLengths) {
    sAccountInfo account;
    std::vector<char> buffer(sAccountInfo::kPayloadBufferSize, '\0');
    int len = static_cast<int>(buffer.size());
    account.GetSaveData(buffer.data(), len);
    // version, user id, sealed uid and key (mark, nonce and tag around no bytes), then name and social id.
    const size_t sealed = engine::DeviceKey::kSealOverhead + sAccountInfo::kSealMarkLength;
    int32_t nameLength = 0, fbidLength = 0;
    memcpy(&nameLength, buffer.data() + 8 + 2 * (4 + sealed), 4);
    memcpy(&fbidLength, buffer.data() + 8 + 2 * (4 + sealed) + 4 + 5, 4);
    EXPECT_EQ(nameLength, 5);
    EXPECT_EQ(fbidLength, 0);
    // 8 for version and user id, two sealed fields with their lengths, 4 + 5 for "Guest", 4 for
    // the empty social id, 12 for three ints and 8 for the time.
    EXPECT_EQ(len, static_cast<int>(8 + 2 * (4 + sealed) + 9 + 4 + 12 + 8));
}

}  // namespace

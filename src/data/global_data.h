#pragma once

#include <cstdint>
#include <string>

class IRecordRules;

// The player's whole progress in one record. What "GlobalData" stores is its packed 474-byte little-endian
// image (GetImage), whose offsets and widths are a stored format (the field table below). In memory the
// fields keep their natural alignment, so they can be passed by reference like any other value.
struct sGlobalData {
    static constexpr int kImageSize = 474;

    int32_t m_nVersion = 1;
    int64_t m_llMoney = 0;
    int64_t m_llRunMoneyEarned = 0;  // since the last run reset; selects the reset reward
    int32_t m_nTicket = 0;
    int64_t m_llMaxDps = 0;  // best money per second in the own world
    int32_t m_nSceneLevel = 0;
    int32_t m_arrUnlockedBaseID[18] = {};  // 0 = free slot
    int32_t m_nBoxLevel = 0;
    int32_t m_nClickPowerLevel = 0;
    int32_t m_nMaxSceneCoinLevel = 0;
    int32_t m_nAutoClickLevel = -1;  // -1 = none bought
    int32_t m_nCollectorLevel = -1;
    int32_t m_nAngleLevel = -1;
    float m_fAngleWaitTime = 9999.0f;
    int32_t m_nBossStage = -1;  // last cleared stage id; -1 = boss challenge locked
    int64_t m_llBossCdEndTime = 0;
    int32_t m_nEnergyUnitNum = 0;
    int64_t m_llEnergyRefillBeginTime = 0;
    int32_t m_arrItemID[3] = {};  // per item type; 0 = none
    int32_t m_nInvitePrizeNum = 0;
    int32_t m_nInviteMultiPrizeFlag = 0;
    int32_t m_nLikePrizeNum = 0;
    int64_t m_llServerTime = 0;
    int32_t m_arrUnlockedTowerID[32] = {101, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                        -1,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t m_nOfflineNum = 0;
    int16_t m_arrNumTowerType[32] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                     -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int16_t m_arrNumTowerNum[32] = {};  // at most 18 per slot
    float m_fMoneyBonusPer = 0.0f;
    float m_fDamageBonusPer = 0.0f;
    int32_t m_nResetCount = 0;
    int32_t m_nBossPrizeCount = 0;
    int16_t m_nGuidStep = 0;
    int32_t m_nBestBossStage = -1;

    // The stored image: every field at its offset, little-endian, no padding.
    void GetImage(unsigned char (&image)[kImageSize]) const;
    void SetImage(const unsigned char (&image)[kImageSize]);

    // The text form: the 145 values in field order joined by "|".
    std::string GetSaveString() const;
    // Fills the record from a text form. False when the version is not 1 (only the version is taken) or the
    // text holds fewer than 145 values (nothing is taken).
    bool ParseString(std::string text);
    // Sets every index field that the rules do not allow to its "none" value.
    void ApplyRules(const IRecordRules& rules);
    // The repair of the player's own stored record: counts not negative, bonuses finite, not negative and
    // capped, the angel's wait finite, stock counts within 0-18; with rules also every level held at its
    // table's last and then ApplyRules.
    void ApplyStoredRules(const IRecordRules* rules);
    // The names of the fields whose stored image differs from other's, joined by ", ".
    std::string GetChangedFieldNames(const sGlobalData& other) const;

    // The highest permanent money or damage bonus a record may hold.
    static constexpr float kMaxBonusPer = 1000.0f;
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the stored player record is little-endian");

// How one field of the record is laid out, for the image, the text form and readers by member name.
struct sGlobalDataField {
    enum eKind { INT32, INT64, FLOAT, INT16 };
    const char* m_szName;
    int m_nOffset;  // in the stored image
    eKind m_eKind;
    int m_nCount;            // items of an array field, 1 otherwise
    size_t m_nMemberOffset;  // in the in-memory record
};

// The fields in record order.
const sGlobalDataField* GetGlobalDataFields(int& count);

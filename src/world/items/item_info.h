#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The three battle items; also the index of the owned levels in the player record and of the boss fight
// window's item buttons. ITEM_SUB_DEFAULT is the base class's own answer and is never created.
enum eItemType {
    ITEM_ATTACK_INC = 0,
    ITEM_LOCK_TIME = 1,
    ITEM_SATELLITE = 2,
    ITEM_SUB_DEFAULT = 3,
};

// How many item types a player can own (the length of sGlobalData::m_arrItemID).
constexpr int kItemTypeCount = 3;

// Whether a type number names one of the three items; any other number is "no item".
inline bool IsItemType(int type) {
    return type >= 0 && type < kItemTypeCount;
}

// One row of "Config/ItemConfig.xml": one level of one item type, with the parameters of its type.
struct sItemInfo {
    // The parameter record of a type; each type's record derives from it.
    struct sParamInfo {
        virtual ~sParamInfo() = default;
    };
    struct sAttackIncParamInfo : sParamInfo {
        float m_fAttackSpeedIncPer = 1.0f;
        int32_t m_nNum = 0;
        std::string m_strRes;
    };
    struct sLockTimeParamInfo : sParamInfo {
        std::string m_strFlyRes;
        std::string m_strLockRes;
        std::string m_strEndRes;
        float m_fSpeed = 0;
    };
    struct sSatelliteParamInfo : sParamInfo {
        int32_t m_nSatelliteBulletID = 0;
        int32_t m_nNum = 0;
        float m_fStandByHeight = 0;
        float m_fStandByXStep = 0;
    };

    int32_t m_nID = 0;
    int32_t m_nType = ITEM_SUB_DEFAULT;
    int32_t m_nLevel = 0;
    float m_fTime = 0;
    float m_fCD = 0;
    std::string m_strDesc;
    std::string m_strIcon;
    // Owned by the row; null for a type outside 0..2.
    std::unique_ptr<sParamInfo> m_pParam;

    // The parameter record as the type's kind; null when the row is of another type.
    template <class Param>
    const Param* GetParam() const {
        return dynamic_cast<const Param*>(m_pParam.get());
    }
};

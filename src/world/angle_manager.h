#pragma once

#include <cstdint>
#include <string>

#include "engine/base/geometry.h"

// One angel level of one scene level ("Config/AngleConfig.xml").
struct sAngleInfo {
    int m_nLevel = 0;
    float m_fLingerTime = 0;
    int m_nMaxTouchNum = 0;
    float m_fTouchCD = 0;
    float m_fAppearCDMin = 0;
    float m_fAppearCDMax = 0;
    std::string m_strRes;
    float m_fSpeed = 0;
    float m_fAngryTime = 0;
    float m_fAngrySpeed = 0;
    int64_t m_llCost = 0;  // price of this level in the technology tab
    engine::Rect m_rectCollider;
    int m_nGemNum = 0;
    int m_nGemExtraNum = 0;
    int64_t m_llCoinNum = 0;
    int64_t m_llExtraCoinNum = 0;
    int m_nSplitBulletID = 0;
    int m_nExtraSplitBulletID = 0;
    int m_nXichenqiBulletID = 0;
    int m_nExtraXichenqiBulletID = 0;
    std::string m_strTitle;
    std::string m_strDesc;
};

// The angel visitor's manager. For now only the level lookups the technology tab needs, with no levels
// configured; the angel itself joins later.
class AngleManager {
public:
    static AngleManager* GetInstance();

    // The highest angel level of the current scene level; -1 while none is configured.
    int GetAngleMaxLevel() const { return -1; }
    // The record of an angel level of the current scene level; null when absent.
    sAngleInfo* GetAngleInfo(int level);

private:
    AngleManager() = default;

    static AngleManager* s_Instance;
};

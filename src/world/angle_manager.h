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

// The angel visitor's manager. For now the level lookups the technology tab needs, with no levels
// configured, and the save of the record when the app leaves for the background; the angel itself joins
// later.
class AngleManager {
public:
    static AngleManager* GetInstance();

    // Start-up step; always true.
    bool Create();
    // Stores the player record while the own world is shown (also the money held back since the last store).
    // Nothing before the start-up step: the record is not loaded yet.
    void OnEnterBackground();
    void OnEnterForeground() {}
    // Removes a visiting angel at once (a world change begins).
    void ForceDestroyCurAngle() {}
    // Angel visits go on after a boss stage.
    void Resmue() {}
    // The run was reset.
    void Reset() {}
    // Raises the angel level after the technology tab took its cost; nothing while no level is configured.
    void UpgradeAngle() {}

    // The highest angel level of the current scene level; -1 while none is configured.
    int GetAngleMaxLevel() const { return -1; }
    // The record of an angel level of the current scene level; null when absent.
    sAngleInfo* GetAngleInfo(int level);

private:
    AngleManager() = default;

    friend class GameServices;  // deletes the instance between tests
    static AngleManager* s_Instance;
    bool m_bCreated = false;
};

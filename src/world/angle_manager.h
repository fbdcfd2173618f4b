#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

// The two areas the angel drifts between and how long it stays at a point.
struct sAngleAppearInfo {
    engine::Rect m_rectRange0;
    engine::Rect m_rectRange1;
    float m_fStayTimeMin = 0;
    float m_fStayTimeMax = 0;
};

class Angle;

// The angel visitor's manager: the angel levels of each scene level, the bought level and the wait until the
// next visit (both mirrored in the player record), the spawn of the visitor, its replacement after an upgrade
// and the prize of its present.
class AngleManager {
public:
    static AngleManager* GetInstance();
    virtual ~AngleManager();

    // Start-up step: reads the levels, takes the level and wait from the record and starts the spawn timer.
    bool Create();
    // Whether the reader takes an attribute of an element `depth` levels below the root (the root is 0).
    static bool ReadsAttribute(int depth, const char* attribute);
    // Reads "Config/AngleConfig.xml"; false only when the text does not parse (the old levels stay).
    bool LoadAngleConfig(bool reload);
    // Stores the wait while the own world is shown (also the money held back since the last store).
    virtual void OnEnterBackground();
    virtual void OnEnterForeground() {}

    void Pause() { m_bPause = true; }
    // Angel visits go on (after a boss stage).
    void Resmue() { m_bPause = false; }

    // The highest angel level met in the configuration; -1 while none is configured.
    int GetAngleMaxLevel() const { return m_nMaxLevel; }
    int GetAngleCurLevel() const { return m_nCurLevel; }
    int GetAngleNextLevel(int) const { return m_nCurLevel + 1; }
    sAngleAppearInfo* GetAngleAppearInfo() { return &m_AppearInfo; }
    bool IsTheFirstAngle() const { return m_bFirstAngle; }
    float GetWaitToAppearTime() const { return m_fWaitTime; }
    // The record of an angel level in the group of the player's scene level; null when absent.
    sAngleInfo* GetAngleInfo(int level);

    void SetWaitToAppearTime(float seconds) { m_fWaitTime = seconds; }
    // The angel on screen, or null.
    Angle* GetCurrentAngle();
    // Ends the angel on screen through its own end (a new wait is drawn).
    void ForceDestroyCurAngle();
    // A new angel of that level in the own world; null without a record or a finished scene entry.
    Angle* SpawnAngle(int level);
    // The spawn timer, every second.
    void Update(float dt);
    // The angel on screen has ended: draws and stores the next wait.
    void OnAngleDestroy();
    // Raises the angel level after the technology tab took its cost.
    void UpgradeAngle();
    // Pays the present of the current level, the doubled one when `extra`.
    void GetPrize(bool extra);
    // The run was reset: level and wait again from the record.
    void Reset();
    void Refresh();

private:
    AngleManager() = default;
    // Level and wait from the player record.
    void TakeRecord();
    // Writes the wait into the record and stores it.
    void StoreWait(float seconds);
    // Replaces the bullet held in `thingID` by a new one of `bulletID` (0: nothing).
    static void ReplacePrizeBullet(int bulletID, int& thingID);

    friend class GameServices;  // deletes the instance between tests
    static AngleManager* s_Instance;

    std::vector<std::map<int, sAngleInfo>> m_vecAngleInfo;
    bool m_bPause = false;
    int m_nCurLevel = 0;
    float m_fWaitTime = 0;
    sAngleAppearInfo m_AppearInfo;
    int m_nMaxLevel = -1;  // none configured yet
    int m_nCurAngleID = 0;
    int m_nSplitBulletThingID = 0;
    int m_nXichenqiBulletThingID = 0;
    bool m_bFirstAngle = false;
    bool m_bCreated = false;
};

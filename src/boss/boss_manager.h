#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "data/boss_config.h"

namespace engine {
class Armature;
class EventListener;
}  // namespace engine
class Boss;
class Thing;

// The flow of a boss stage (BossManager::GetState).
enum eBossFightState {
    BOSS_FIGHT_TRANSITION_IN = 0,
    BOSS_FIGHT_RUNNING = 1,
    BOSS_FIGHT_TRANSITION_OUT = 2,
    BOSS_FIGHT_BACK = 3,
    BOSS_FIGHT_IDLE = 4,
};

// The boss challenge: owns the boss and stage tables, runs a stage from the clouds closing over the field to
// the clouds opening on the boss tab again, records wins and line-end prizes, keeps the challenge cool-down
// and unlocks the feature when the scene level reaches a stage's unlock level.
class BossManager {
public:
    static BossManager* GetInstance();
    ~BossManager();

    // Start-up step: both tables, the next stages, the two listeners and the 0.2 s tick.
    bool Create();

    // Configuration.
    bool LoadBossConfig(bool reload);
    bool LoadBossStageConfig(bool reload);
    // Each stage's next stage: the first stage by id naming it among its pre-stages.
    void CalculateNextStageID();
    // Re-reads both tables; refused while a stage runs (the boss on the field points into them).
    void Refresh();
    sBossInfo* GetBossInfo(int id);
    sBossInfo* GetBossInfoByTypeAndLevel(int type, int level);
    sBossAppearInfo* GetBossAppearInfo() { return &m_appearInfo; }
    sBossStageInfo* GetBossStageInfo(int id);
    sBossStageInfo* GetFirstBossStageInfoByType(int type);
    sBossStageInfo* GetBossTypeLastStageID(int type);
    int64_t GetNextChallengeCfgCD() const { return m_llNextChallengeCD; }
    bool IsBossInifinteStageUnlock() const { return false; }
    bool StartBossInfinteStage() { return IsBossInifinteStageUnlock(); }
    const std::map<int, sBossStageInfo>& GetAllStage() const { return m_mapStage; }

    // Flow.
    void StartBossStage(int stageID);
    // The fight window's leave button: only while the fight runs.
    void EndCurBossStage();
    // The result window's confirm: every boss on the field is destroyed.
    void ForceDestroyBoss();
    void OnBossDestroy(Boss* boss);
    void OnStageWin();
    void OnStageLose();
    // The stage's boss of its kind's class, entered on the field; null for an unknown boss or kind.
    Thing* CreateBoss(int bossID);
    int GetCurBossStageID() const;
    // Seconds until the next challenge is allowed; 0 or less when it is.
    int64_t GetCDLeftTime() const;
    int GetState() const { return m_nState; }
    std::map<int, bool>& GetAllBoss() { return m_mapAllBoss; }
    void Pause() { m_bPause = true; }
    void Resmue() { m_bPause = false; }
    bool IsPause() const { return m_bPause; }

    void OnBossStateChange(int newBossState);
    void OnSceneLevelChangeEvent();

private:
    BossManager() = default;
    void SetState(int state);
    void EnterTransitionIn();
    void EnterRunning();
    void EnterTransitionOut();
    void EnterBack();
    // The cloud closes, holds and opens, then the flow goes on to next.
    void PlayCloud(int next);
    void OnCloudMovementEnd(const std::string& movement);
    // Catches every coin (paying it) and ends every bullet.
    static void ClearField();
    // The line-end prize of the count reached, then the count goes up.
    void GrantLinePrize();
    static void CommitRecord();

    friend class GameServices;  // deletes the instance between tests
    static BossManager* s_Instance;

    std::map<int, sBossInfo> m_mapBoss;
    sBossAppearInfo m_appearInfo;
    std::map<int, sBossStageInfo> m_mapStage;
    std::map<int, int> m_mapFirstStageOfType;
    std::map<int, int> m_mapLastStageOfType;
    int32_t m_nInfiniteStartStageID = 0;
    int64_t m_llNextChallengeCD = 0;

    std::map<int, bool> m_mapAllBoss;
    sBossStageInfo* m_pCurStage = nullptr;
    int m_nState = BOSS_FIGHT_IDLE;
    int m_nCloudNext = BOSS_FIGHT_IDLE;
    engine::Armature* m_pCloud = nullptr;
    bool m_bPause = false;
    bool m_bLoseSent = false;
    std::vector<engine::EventListener*> m_vecListener;
};

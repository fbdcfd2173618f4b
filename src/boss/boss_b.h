#pragma once

#include <map>

#include "boss/boss_kind.h"

class TowerBase;

// The bubble boss: its charges freeze towers with bubbles (one per tower) or open holes that eat bullets,
// and a phase may make it grow when it comes back from an escape.
class BossB : public BossKind {
public:
    static BossB* Create(int bossID);
    int GetBossThingType() override { return BOSS_THING_BOSS_B; }
    bool init(int bossID) override;
    void SetState(int state) override;
    void update(float dt) override;
    void OnSkillEmitedThingDestroy(int thingID) override;

    bool IsTowerIncludeBubble(int towerID) const;
    // The tower without a bubble whose centre is nearest to from (ties: the later id); null when none.
    TowerBase* GetAnotherTarget(engine::Vec2 from);
    const std::map<int, int>& GetTowerBubbles() const { return m_mapTowerBubble; }

protected:
    const int* GetUnhittableStates() const override;
    BossSkillObject* CreateSkillThing(int skillIndex, BossSkillBall* ball) override;
    void OnSkillThingAdded(int skillIndex, BossSkillObject* thing, BossSkillBall* ball) override;

private:
    void OnScaleParticleEvent(bool finished);
    void FrameReturnGrowing(float dt);

    std::map<int, int> m_mapTowerBubble;
    sBossInfo::sBossBInfo* m_pBInfo = nullptr;
    bool m_bGrown = false;
};

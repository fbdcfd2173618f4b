#pragma once

#include "boss/boss_skill_object.h"
#include "data/boss_config.h"

class TowerBase;

// A bubble of the bullet-eating boss: it flies to one tower, wraps it and stops its attack for a while.
class BossSkillBubble : public BossSkillObject {
public:
    using Info = sBossInfo::sBossBInfo::sSkillBubbleInfo;
    enum eBubbleState { BUBBLE_FLY = 0, BUBBLE_EXPAND = 1, BUBBLE_HOLD = 2, BUBBLE_WAIT = 3 };
    static const int kExpandTag = 111;

    static BossSkillBubble* create(const Info* info) { return CreateFrom<BossSkillBubble>(info); }
    int GetBossThingType() override { return BOSS_THING_BUBBLE; }
    bool CanAttack(int) override { return false; }
    void OnDestroy() override;
    void update(float dt) override;
    virtual bool init(const Info* info);
    // Ends without the death effect (no tower to fly to).
    virtual void OnRemove();
    virtual void SetTowerTarget(TowerBase* tower);
    int GetState() const { return m_nState; }
    int GetTargetTowerID() const { return m_nTargetTowerID; }

private:
    TowerBase* GetTarget() const;
    // Unfreezes the tower unless the fight flow holds the towers anyway (the boss is away or entering).
    void ReleaseTower();
    void Finish(bool deathEffect);

    const Info* m_pInfo = nullptr;
    int m_nState = BUBBLE_WAIT;
    int m_nTargetTowerID = 0;
    engine::Vec2 m_vStart, m_vTarget, m_vSpeed;
    float m_fTimeLeft = 0;
};

#pragma once

#include "boss/boss_skill_object.h"
#include "data/boss_config.h"

// A destructible ball of a charge: when the charge completes, each surviving ball turns into its boss's
// skill object; destroying every ball interrupts the charge. It carries the beam drawn to it from the boss.
class BossSkillBall : public BossSkillObject {
public:
    static BossSkillBall* create(const sBossInfo::sSkillBallInfo* info) {
        return CreateFrom<BossSkillBall>(info);
    }
    int GetBossThingType() override { return BOSS_THING_SKILL_BALL; }
    void OnHurt(int damage) override;
    void OnDestroy() override;
    // A released or removed ball can no longer be hit.
    bool CanAttack(int) override { return !m_bRemoved && !m_bDestroyed; }

    virtual bool init(const sBossInfo::sSkillBallInfo* info);
    // Leaves without a death effect and without telling the boss (the charge was released).
    virtual void OnRemove();
    virtual void SetLinkEffect(engine::Node* beam) { m_pLinkEffect = beam; }
    virtual const sBossInfo::sSkillBallInfo* GetInfo() { return m_pInfo; }
    int GetHP() const { return m_nHP; }

protected:
    // The hurt pulse on every layer of the ball.
    virtual void PlayHurt();

    const sBossInfo::sSkillBallInfo* m_pInfo = nullptr;
    int m_nHP = 0;
    engine::Node* m_pLinkEffect = nullptr;
    bool m_bRemoved = false;
};

#pragma once

#include "boss/boss_kind.h"

// The shielded boss: from its first return on it carries a shield with hit points of its own and moves
// slower behind it; its charges cut the fight time or heal it, never past the phase it finished.
class BossC : public BossKind {
public:
    static BossC* Create(int bossID);
    int GetBossThingType() override { return BOSS_THING_BOSS_C; }
    bool init(int bossID) override;
    void SetState(int state) override;
    void SetSpeed(engine::Vec2 speed) override;
    void OnHurt(int damage) override;
    void update(float dt) override;
    // Heals, capped at the total in phase 0 and at the previous phase's threshold later.
    virtual void OnAddHP(int amount);
    int GetShieldHP() const { return m_nShieldHP; }

protected:
    const int* GetUnhittableStates() const override;
    BossSkillObject* CreateSkillThing(int skillIndex, BossSkillBall* ball) override;
    void OnSkillThingAdded(int skillIndex, BossSkillObject* thing, BossSkillBall* ball) override;

private:
    const sBossInfo::sBossCInfo::sShieldInfo* CurShield() const;
    engine::Vec2 ShieldPlace() const;
    void BreakShield();

    engine::Node* m_pShieldParticle = nullptr;
    sBossInfo::sBossCInfo* m_pCInfo = nullptr;
    int m_nShieldHP = 0;
    engine::Bone* m_pShieldBone = nullptr;
};

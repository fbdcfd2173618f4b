#pragma once

#include "boss/boss_skill_object.h"
#include "data/boss_config.h"

// A heal of the shielded boss: it flies back to its boss and restores a share of the total HP on arrival.
class BossSkillAddHP : public BossSkillObject {
public:
    using Info = sBossInfo::sBossCInfo::sSkillAddHPInfo;
    static BossSkillAddHP* create(const Info* info) { return CreateFrom<BossSkillAddHP>(info); }
    int GetBossThingType() override { return BOSS_THING_ADD_HP; }
    bool CanAttack(int) override { return false; }
    void OnDestroy() override;
    void SetBoss(Boss* boss) override;
    void update(float dt) override;
    virtual bool init(const Info* info);

private:
    const Info* m_pInfo = nullptr;
    float m_fRadius2 = 0;
    bool m_bWaiting = true;
};

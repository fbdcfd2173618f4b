#pragma once

#include "boss/boss_skill_object.h"
#include "data/boss_config.h"

// A wall the dividing boss leaves where a ball was: bullets hitting it are used up on it.
class BossSkillBarrier : public BossSkillObject {
public:
    using Info = sBossInfo::sBossAInfo::sSkillBarrierInfo;
    static BossSkillBarrier* create(const Info* info) { return CreateFrom<BossSkillBarrier>(info); }
    int GetBossThingType() override { return BOSS_THING_BARRIER; }
    void OnHurt(int damage) override;
    void OnDestroy() override;
    virtual bool init(const Info* info);

private:
    const Info* m_pInfo = nullptr;
    int m_nHP = 0;
    engine::Node* m_pHurt = nullptr;
};

#pragma once

#include "boss/boss_skill_object.h"
#include "data/boss_config.h"

// A pet of the dividing boss that runs sideways across the world, turning at both edges, until shot down.
class BossSkillPet : public BossSkillObject {
public:
    using Info = sBossInfo::sBossAInfo::sSkillPetInfo;
    static BossSkillPet* create(const Info* info) { return CreateFrom<BossSkillPet>(info); }
    int GetBossThingType() override { return BOSS_THING_PET; }
    void OnHurt(int damage) override;
    void OnDestroy() override;
    void update(float dt) override;
    virtual bool init(const Info* info);
    engine::Vec2 GetSpeed() const { return m_vSpeed; }

private:
    const Info* m_pInfo = nullptr;
    int m_nHP = 0;
    engine::Vec2 m_vSpeed;
};

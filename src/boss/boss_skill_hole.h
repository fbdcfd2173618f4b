#pragma once

#include <map>

#include "boss/boss_skill_object.h"
#include "data/boss_config.h"

// A hole of the bullet-eating boss: after a short delay it pulls in the bullets within its radius (never a
// satellite) and eats them, until its capacity is used up.
class BossSkillHole : public BossSkillObject {
public:
    using Info = sBossInfo::sBossBInfo::sSkillHoleInfo;
    static BossSkillHole* create(const Info* info) { return CreateFrom<BossSkillHole>(info); }
    int GetBossThingType() override { return BOSS_THING_HOLE; }
    bool CanAttack(int) override { return false; }
    // One unit of capacity, whatever the amount.
    void OnHurt(int) override;
    void OnDestroy() override;
    void update(float dt) override;
    virtual bool init(const Info* info);
    int GetCapacityLeft() const { return m_nCapacity; }
    const std::map<int, bool>& GetCaptured() const { return m_mapCaptured; }

private:
    void Capture();
    // Pulls every captured bullet one frame closer; false once the hole closed.
    bool Pull(float dt);

    const Info* m_pInfo = nullptr;
    int m_nCapacity = 0;
    float m_fRadius2 = 0;
    float m_fCaptureDelay = 1.0f;
    std::map<int, bool> m_mapCaptured;
    std::map<int, float> m_mapLastDistance2;
};

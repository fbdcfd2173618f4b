#pragma once

#include "boss/boss_skill_object.h"
#include "data/boss_config.h"

// A time thief of the shielded boss: its effect flies over the UI layer to the fight-time display and cuts
// the fight time on arrival, unless the time-lock item holds the timer.
class BossSkillReduceTime : public BossSkillObject {
public:
    using Info = sBossInfo::sBossCInfo::sSkillReduceTimeInfo;
    static BossSkillReduceTime* create(const Info* info) { return CreateFrom<BossSkillReduceTime>(info); }
    ~BossSkillReduceTime() override;
    int GetBossThingType() override { return BOSS_THING_REDUCE_TIME; }
    bool CanAttack(int) override { return false; }
    void OnDestroy() override;
    void update(float dt) override;
    virtual bool init(const Info* info);
    // The target in the UI layer's space; the flight starts from here.
    virtual void SetTimePos(engine::Vec2 target);

private:
    static engine::Node* UILayer();
    void ShowOnUI(const std::string& effect, engine::Vec2 at);

    const Info* m_pInfo = nullptr;
    engine::Node* m_pFlyer = nullptr;  // the travelling effect on the UI layer
    float m_fRadius2 = 0;
    engine::Vec2 m_vSpeed, m_vTarget;
    bool m_bWaiting = true;
};

#pragma once

#include "boss/boss_skill_ball.h"

// The ball of the dividing boss: three stacked layers, the front one fading in over the charge.
class BossASkillBall : public BossSkillBall {
public:
    static BossASkillBall* create(const sBossInfo::sSkillBallInfo* info) {
        return CreateFrom<BossASkillBall>(info);
    }
    bool init(const sBossInfo::sSkillBallInfo* info) override;
    void OnHurt(int damage) override;
    // The front layer fades in from nothing over t seconds.
    virtual void SetFGFadeInTime(float t);

protected:
    void PlayHurt() override;

    engine::Node* m_pInner = nullptr;
    engine::Node* m_pFront = nullptr;
};

/*
 * Builds the ball from a base effect and two optional layers, then counts its hit points down: a
 * hit either destroys it or makes its layers flash.
 */
#include "boss/boss_a_skill_ball.h"

#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/actions/action_fade_tint_blink.h"

bool BossASkillBall::init(const sBossInfo::sSkillBallInfo* info) {
    m_pInfo = info;
    m_nHP = info->m_nHP;
    if (!SetUp(info->m_fRadius, "BossASkillBallBg")) return false;
    if ((m_pInner = MakeEffect("BossASkillBallInner"))) addChild(m_pInner);
    if ((m_pFront = MakeEffect("BossASkillBallFront"))) addChild(m_pFront);
    return true;
}

void BossASkillBall::PlayHurt() {
    for (engine::Node* layer : {m_pEffect, m_pInner, m_pFront}) {
        if (!layer) continue;
        layer->stopAllActions();
        // Asked for inside the loop, so that no action object is shared between layers.
        if (engine::Action* act = ParticleManager::GetInstance()->GeneralAction("SkillBallHurtAct", nullptr))
            layer->runAction(act);
    }
}

void BossASkillBall::OnHurt(int damage) {
    m_nHP -= damage;
    // With 3 HP, hits of 2 and 1 leave 1, which survives, and then 0, which destroys.
    if (m_nHP < 1)
        OnDestroy();
    else
        PlayHurt();
}

void BossASkillBall::SetFGFadeInTime(float t) {
    if (!m_pFront) return;
    m_pFront->setOpacity(0);
    m_pFront->runAction(engine::FadeIn::create(t));
}

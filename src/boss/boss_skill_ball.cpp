/*
 * Wears down a ball's HP and takes it off the scene by one of two routes. Running out of HP tells
 * the boss, shows the death effect and then joins the quiet route, OnRemove, which can also be
 * called alone.
 */
#include "boss/boss_skill_ball.h"

#include "boss/boss.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"

bool BossSkillBall::init(const sBossInfo::sSkillBallInfo* info) {
    m_pInfo = info;
    m_nHP = info->m_nHP;
    return SetUp(info->m_fRadius, info->m_strParticle);
}

void BossSkillBall::PlayHurt() {
    if (!m_pEffect) return;
    // Quick hits restart the pulse instead of stacking several on the effect.
    m_pEffect->stopAllActions();
    if (engine::Action* act = ParticleManager::GetInstance()->GeneralAction("SkillBallHurtAct", nullptr))
        m_pEffect->runAction(act);
}

void BossSkillBall::OnHurt(int damage) {
    m_nHP -= damage;
    if (m_nHP > 0)
        PlayHurt();
    else
        OnDestroy();
}

void BossSkillBall::OnDestroy() {
    if (m_bDestroyed) return;
    // Set before the boss is told, so a call back into OnDestroy from there returns at once.
    m_bDestroyed = true;
    if (Boss* boss = GetBoss()) boss->OnSkillBallDestroy(GetID());
    ShowEffectHere(m_pInfo->m_strDeathParticle);
    OnRemove();
}

void BossSkillBall::OnRemove() {
    if (m_bRemoved) return;
    m_bRemoved = true;
    if (m_pLinkEffect) {
        m_pLinkEffect->removeFromParent();
        m_pLinkEffect = nullptr;
    }
    // The node leaves when its actions next run, not inside this call, so code further up the
    // stack can still finish with the ball.
    runAction(engine::Sequence::create(engine::DelayTime::create(0), engine::RemoveSelf::create(), nullptr));
}

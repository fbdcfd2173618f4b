/*
 * Soaks up damage while swapping between an idle and a hurt effect, and ends with a death effect
 * once its HP is used up.
 */
#include "boss/boss_skill_barrier.h"

#include "effects/particle_base.h"

bool BossSkillBarrier::init(const Info* info) {
    m_pInfo = info;
    m_nHP = info->m_nHP;
    if (!SetUp(info->m_fRadius, "BossASkillBarrierIdle")) return false;
    // Built once and kept hidden, then replayed for each hit; without it, hits only lower the HP.
    if ((m_pHurt = MakeEffect("BossASkillBarrierHurt"))) {
        m_pHurt->setVisible(false);
        addChild(m_pHurt);
    }
    return true;
}

void BossSkillBarrier::OnHurt(int damage) {
    m_nHP -= damage;
    if (m_nHP < 1) {
        OnDestroy();
        return;
    }
    if (!m_pHurt) return;
    m_pHurt->setVisible(true);
    if (m_pEffect) m_pEffect->setVisible(false);
    auto* hurt = dynamic_cast<ParticleBase*>(m_pHurt);
    if (!hurt) return;
    // A hit during the hurt animation plays it again from the start.
    hurt->Restart();
    hurt->setMovementEventCallFunc([this](ParticleBase*, ParticleBase::MovementEventType type) {
        // The idle effect comes back only when the animation completes; other movement events are
        // ignored.
        if (type != ParticleBase::MOVEMENT_COMPLETE) return;
        m_pHurt->setVisible(false);
        if (m_pEffect) m_pEffect->setVisible(true);
    });
}

void BossSkillBarrier::OnDestroy() {
    if (m_bDestroyed) return;
    TellBoss();
    ShowEffectHere(m_pInfo->m_strDeathParticle);
    BossThing::OnDestroy();
}

/*
 * Steers a heal towards its boss frame by frame and pays it out once the two are close enough.
 * Nothing moves until SetBoss has been called, as update idles while waiting.
 */
#include "boss/boss_skill_add_hp.h"

#include <cmath>

#include "boss/boss_c.h"

bool BossSkillAddHP::init(const Info* info) {
    m_pInfo = info;
    // Kept squared to match distanceSquared in update, which saves a square root per frame: a
    // radius of 30 is compared as 900.
    m_fRadius2 = info->m_fRadius * info->m_fRadius;
    return SetUp(info->m_fRadius, info->m_strParticle);
}

void BossSkillAddHP::SetBoss(Boss* boss) {
    BossSkillObject::SetBoss(boss);
    m_bWaiting = false;
}

void BossSkillAddHP::update(float dt) {
    if (m_bDestroyed || m_bWaiting) return;
    Boss* boss = GetBoss();
    // With the boss gone there is nothing to heal, so it ends where it is.
    if (!boss) {
        ShowEffectHere(m_pInfo->m_strDeathParticle);
        OnDestroy();
        return;
    }
    // Worked out anew each frame, so the heal follows a moving boss.
    const engine::Vec2 speed = (boss->getPosition() - getPosition()).getNormalized() * m_pInfo->m_fSpeed;
    setPosition(getPosition() + speed * dt);
    // Turns radians into clockwise degrees from straight up: flying up gives 0, flying right gives
    // 90.
    if (m_pEffect) m_pEffect->setRotation(90 - std::atan2(speed.y, speed.x) * 57.29578f);
    if (getPosition().distanceSquared(boss->getPosition()) > m_fRadius2) return;
    if (boss->GetState() == BOSS_DEAD) {
        ShowEffectHere(m_pInfo->m_strDeathParticle);
    } else {
        // The cast drops the fraction: 250 total HP at a share of 0.05 restores 12.
        if (auto* c = dynamic_cast<BossC*>(boss))
            c->OnAddHP(static_cast<int>(boss->GetTotalHP() * m_pInfo->m_fPercent));
        if (engine::Node* heal =
                m_pInfo->m_strHealParticle.empty() ? nullptr : MakeEffect(m_pInfo->m_strHealParticle)) {
            heal->setPosition(boss->getPosition());
            if (getParent()) getParent()->addChild(heal);
        }
    }
    OnDestroy();
}

void BossSkillAddHP::OnDestroy() {
    if (m_bDestroyed) return;
    TellBoss();
    BossThing::OnDestroy();
}

#include "boss/boss_skill_pet.h"

#include "engine/platform/random_helper.h"

bool BossSkillPet::init(const Info* info) {
    m_pInfo = info;
    m_nHP = info->m_nHP;
    const float direction = engine::random_int(0, 100) > 50 ? 1.0f : -1.0f;
    m_vSpeed = engine::Vec2(direction * info->m_fSpeed, 0);
    return SetUp(info->m_fRadius, info->m_strParticle);
}

void BossSkillPet::update(float dt) {
    if (m_bDestroyed) return;
    setPosition(getPosition() + m_vSpeed * dt);
    const float x = getPositionX();
    // Only a pet moving toward an edge turns there, so one past it cannot flip back and forth.
    if ((x - m_fRadius <= 0 && m_vSpeed.x < 0) || (x + m_fRadius >= WorldWidth() && m_vSpeed.x > 0))
        m_vSpeed.x = -m_vSpeed.x;
}

void BossSkillPet::OnHurt(int damage) {
    m_nHP -= damage;
    if (m_nHP <= 0) OnDestroy();
}

void BossSkillPet::OnDestroy() {
    if (m_bDestroyed) return;
    TellBoss();
    ShowEffectHere(m_pInfo->m_strDeathParticle);
    BossThing::OnDestroy();
}

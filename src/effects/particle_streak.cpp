/*
 * Wraps a motion streak in a node and passes position calls on to the streak instead of applying
 * them to the node. Setters called before init has built the streak do nothing.
 */
#include "effects/particle_streak.h"

#include "engine/effects/motion_streak.h"

using namespace engine;

ParticleStreak* ParticleStreak::Create(sStreakParticleInfo* info) {
    return engine::create<ParticleStreak>(info);
}

bool ParticleStreak::init(sStreakParticleInfo* info) {
    if (!info || !Node::init()) return false;
    m_pStreak =
        MotionStreak::create(info->m_fFade, info->m_fMinSeg, info->m_fStroke, info->m_color, info->m_strRes);
    if (!m_pStreak) return false;
    m_pInfo = info;
    HoldInfo(info);
    addChild(m_pStreak);
    return true;
}

void ParticleStreak::Reset() {
    if (m_pStreak) m_pStreak->reset();
}

void ParticleStreak::setPosition(const Vec2& position) {
    if (m_pStreak) m_pStreak->setPosition(position);
}

void ParticleStreak::setPosition(float x, float y) {
    if (m_pStreak) m_pStreak->setPosition(Vec2(x, y));
}

void ParticleStreak::setPositionX(float x) {
    if (m_pStreak) m_pStreak->setPositionX(x);
}

void ParticleStreak::setPositionY(float y) {
    if (m_pStreak) m_pStreak->setPositionY(y);
}

const Vec2& ParticleStreak::getPosition() const {
    // Reading from the streak keeps this getter in step with the setters above, which never write
    // the node's own position.
    return m_pStreak ? m_pStreak->getPosition() : Vec2::ZERO;
}

/*
 * Runs an engine particle system as a child node and turns its end into movement events. init
 * builds the system and switches on the frame updates; update then waits for the end and picks the
 * follow-up from the info flags.
 */
#include "effects/particle_real.h"

#include "engine/effects/particle_system_quad.h"

using namespace engine;

ParticleReal* ParticleReal::Create(sRealParticleInfo* info) {
    return engine::create<ParticleReal>(info);
}

bool ParticleReal::init(sRealParticleInfo* info) {
    if (!info || !Node::init()) return false;
    m_pSystem = ParticleSystemQuad::create(info->m_strRes);
    if (!m_pSystem) return false;
    m_pInfo = info;
    HoldInfo(info);
    m_pSystem->setPositionType(static_cast<ParticleSystem::PositionType>(info->m_nPosType));
    m_pSystem->setSourcePosition(Vec2::ZERO);
    PlaceInner(m_pSystem, *info);
    addChild(m_pSystem);
    setContentSize(m_pSystem->getContentSize());
    scheduleUpdate();
    return true;
}

void ParticleReal::update(float) {
    // Both tests are needed: a system that has stopped emitting can still show living particles,
    // and a reset would cut them short.
    if (m_pSystem->isActive() || m_pSystem->getParticleCount() > 0) return;
    if (m_pInfo->m_bLoop) {
        m_pSystem->resetSystem();
        OnMovementEvent(MOVEMENT_LOOP_COMPLETE);
    } else if (m_pInfo->m_bDeleteSelf) {
        ReportMovement(MOVEMENT_COMPLETE, true);
    }
}

void ParticleReal::Restart() {
    m_pSystem->resetSystem();
}

void ParticleReal::setAnchorPoint(const Vec2& anchor) {
    if (m_pSystem) m_pSystem->setAnchorPoint(anchor);
}

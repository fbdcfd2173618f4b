/*
 * Hands an effect's reports to its hooked callbacks, keeps its record referenced and places a
 * kind's inner node.
 */
#include "effects/particle_base.h"

#include "effects/particle_info.h"

ParticleBase::~ParticleBase() {
    if (m_pHeldInfo) m_pHeldInfo->release();
}

void ParticleBase::OnMovementEvent(MovementEventType type) {
    if (!m_fnMovement) return;
    // A callback may replace itself; it runs from a copy.
    MovementEventCallback fn = m_fnMovement;
    fn(this, type);
}

void ParticleBase::OnEvent(std::string& text) {
    if (!m_fnEvent) return;
    EventCallback fn = m_fnEvent;
    fn(this, text);
}

void ParticleBase::RemoveSelf() {
    removeFromParent();
}

void ParticleBase::ReportMovement(MovementEventType type, bool removeAfter) {
    // The callback may drop the last outside reference; this one keeps the effect alive until
    // RemoveSelf has run.
    retain();
    OnMovementEvent(type);
    if (removeAfter) RemoveSelf();
    release();
}

void ParticleBase::HoldInfo(sParticleInfo* info) {
    // Taking the new reference before dropping the old one keeps the record alive when both are
    // the same.
    info->retain();
    if (m_pHeldInfo) m_pHeldInfo->release();
    m_pHeldInfo = info;
}

void ParticleBase::PlaceInner(engine::Node* inner, const sParticleInfo& info) {
    inner->setScale(info.m_vScale.x, info.m_vScale.y);
    inner->setRotation(info.m_fRotation);
    inner->setPosition(info.m_vOffset);
}

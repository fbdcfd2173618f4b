/*
 * Runs child effects on a timeline. Each update adds the frame time to the waiting slots and
 * starts a slot's child once its delay is reached. The child's movement callback leads back to
 * OnChildMovement, which closes the slot and reports completion once all slots are closed. Slots
 * and record entries share their index, so the slot list is sized once in init and never
 * reordered.
 */
#include "effects/particle_complex.h"

#include <algorithm>

#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"

using namespace engine;

ParticleComplex* ParticleComplex::Create(sComplexParticleInfo* info) {
    return engine::create<ParticleComplex>(info);
}

ParticleComplex::~ParticleComplex() {
    // The hooked callbacks capture this complex, so they are cut before it goes.
    for (sSlot& slot : m_vecSlots) ClearSlot(slot);
}

bool ParticleComplex::init(sComplexParticleInfo* info) {
    if (!info || !Node::init()) return false;
    m_pInfo = info;
    HoldInfo(info);
    m_vecSlots.resize(info->m_vecInfo.size());
    scheduleUpdate();
    return true;
}

void ParticleComplex::update(float dt) {
    for (size_t i = 0; i < m_vecSlots.size(); ++i) {
        sSlot& slot = m_vecSlots[i];
        // A child that left (a self-deleting child of a looping complex) is done: its slot is not started
        // again until the complex restarts.
        if (slot.m_pChild && slot.m_pChild->getParent() != this) {
            ClearSlot(slot);
            slot.m_bFinished = true;
        }
        if (slot.m_pChild || slot.m_bFinished) continue;
        slot.m_fElapsed += dt;
        // With a delay of 0.5 and frames of 0.2 the sums are 0.2, 0.4 and 0.6, so the child starts
        // on the third frame.
        if (slot.m_fElapsed >= m_pInfo->m_vecInfo[i].m_fDelay) StartChild(i);
    }
}

void ParticleComplex::StartChild(size_t index) {
    sSlot& slot = m_vecSlots[index];
    const sComplexParticleInfo::sInfo& info = m_pInfo->m_vecInfo[index];
    ++slot.m_nStartCount;
    ParticleBase* child = ParticleManager::GetInstance()->CreateParticle(info.m_strName);
    if (!child) return;
    child->setPosition(info.m_vOffset);
    child->setScale(info.m_vScale.x, info.m_vScale.y);
    addChild(child);
    // setAnchorPoint reaches only children already in a slot, so a new one gets the kept anchor
    // here.
    child->setAnchorPoint(m_vAnchor);
    child->setMovementEventCallFunc([this, index](ParticleBase* reporter, MovementEventType type) {
        OnChildMovement(index, reporter, type);
    });
    slot.m_pChild = child;
    // The slot's own reference keeps the pointer valid after the child leaves the tree, so update
    // can still ask for its parent.
    child->retain();
}

void ParticleComplex::ClearSlot(sSlot& slot) {
    if (!slot.m_pChild) return;
    // The child may outlive the complex; it reports to nobody from now on.
    slot.m_pChild->setMovementEventCallFunc(nullptr);
    slot.m_pChild->release();
    slot.m_pChild = nullptr;
}

void ParticleComplex::OnChildMovement(size_t index, ParticleBase* child, MovementEventType type) {
    if (m_pInfo->m_bLoop || type != MOVEMENT_COMPLETE) return;
    sSlot& slot = m_vecSlots[index];
    if (slot.m_pChild != child) return;
    slot.m_bFinished = true;
    // This replaces the callback now running, which works because OnMovementEvent calls a copy.
    // The child itself stays in the tree.
    ClearSlot(slot);
    bool allFinished =
        std::all_of(m_vecSlots.begin(), m_vecSlots.end(), [](const sSlot& s) { return s.m_bFinished; });
    if (!allFinished) return;
    retain();  // the callback may drop the complex
    OnMovementEvent(MOVEMENT_COMPLETE);
    if (m_pInfo->m_bDeleteSelf) {
        // Left one frame later, after the child that reported has finished its own step.
        runAction(Sequence::create(DelayTime::create(0.0f), engine::RemoveSelf::create(true), nullptr));
    }
    release();
}

void ParticleComplex::Restart() {
    for (sSlot& slot : m_vecSlots) {
        ClearSlot(slot);
        // The reset also zeroes the elapsed time, so update starts the children again after their
        // delays. ClearSlot must come first, or the retained pointer would be lost.
        slot = sSlot();
    }
    removeAllChildren();
}

void ParticleComplex::setAnchorPoint(const Vec2& anchor) {
    m_vAnchor = anchor;
    for (sSlot& slot : m_vecSlots) {
        if (slot.m_pChild) slot.m_pChild->setAnchorPoint(anchor);
    }
}

/*
 * Plays one movement of an armature as an effect and passes the armature's events on to the base
 * class. init loads the armature, starts the movement and registers two callbacks that capture
 * this object, which the destructor has to remove again. Movement events end up as loop or
 * completion reports, frame events as plain text.
 */
#include "effects/particle_animate.h"

#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/armature/armature_data_manager.h"

using namespace engine;

ParticleAnimate* ParticleAnimate::Create(sAnimateParticleInfo* info) {
    return engine::create<ParticleAnimate>(info);
}

ParticleAnimate::~ParticleAnimate() {
    // Null when init failed before or while creating the armature.
    if (m_pArmature) {
        // The armature may outlive this effect while its own update holds it.
        m_pArmature->getAnimation()->setMovementEventCallFunc(nullptr);
        m_pArmature->getAnimation()->setFrameEventCallFunc(nullptr);
    }
}

bool ParticleAnimate::init(sAnimateParticleInfo* info) {
    if (!info || !Node::init()) return false;
    // The armature data must be registered before Armature::create can find it by name.
    ArmatureDataManager::getInstance()->addArmatureFileInfo(info->m_strResPath);
    m_pArmature = Armature::create(info->m_strRes);
    if (!m_pArmature) return false;
    m_pInfo = info;
    HoldInfo(info);
    m_pArmature->getAnimation()->play(info->m_strMovement, -1, info->m_bLoop ? 1 : 0);
    addChild(m_pArmature);
    m_pArmature->getAnimation()->setMovementEventCallFunc(
        [this](Armature* armature, engine::MovementEventType type, const std::string& movementID) {
            OnAniMovementEvent(armature, type, movementID);
        });
    m_pArmature->getAnimation()->setFrameEventCallFunc(
        [this](Bone* bone, const std::string& event, int origin, int current) {
            OnAniFrameEvent(bone, event, origin, current);
        });
    PlaceInner(m_pArmature, *info);
    return true;
}

void ParticleAnimate::Restart() {
    m_pArmature->getAnimation()->stop();
    // Returns to the entry's own movement, even if PlayAnimation has switched to another.
    m_pArmature->getAnimation()->play(m_pInfo->m_strMovement, -1, m_pInfo->m_bLoop ? 1 : 0);
}

void ParticleAnimate::PlayAnimation(const std::string& name, int durationTo, int loop) {
    m_pArmature->getAnimation()->play(name, durationTo, loop);
}

void ParticleAnimate::OnAniMovementEvent(Armature*, engine::MovementEventType, const std::string&) {
    // The entry's loop flag decides the report, not the loop value given to PlayAnimation.
    if (m_pInfo->m_bLoop) {
        OnMovementEvent(MOVEMENT_LOOP_COMPLETE);
        return;
    }
    ReportMovement(MOVEMENT_COMPLETE, m_pInfo->m_bDeleteSelf);
}

void ParticleAnimate::OnAniFrameEvent(Bone*, const std::string& event, int, int) {
    // OnEvent works on a local copy, so the engine's string stays as it was.
    std::string text = event;
    OnEvent(text);
}

/*
 * Starts a named movement on an effect's visual as an instant step. The three values stored by
 * init are passed on unchanged by update, and clone builds a new action from the same three.
 */
#include "effects/particle_play_animation_action.h"

#include "effects/particle_action.h"
#include "effects/particle_animate.h"

ParticlePlayAnimationAction* ParticlePlayAnimationAction::create(const std::string& name, int durationTo,
                                                                 int loop) {
    return engine::create<ParticlePlayAnimationAction>(name, durationTo, loop);
}

bool ParticlePlayAnimationAction::init(const std::string& name, int durationTo, int loop) {
    m_strName = name;
    m_nDurationTo = durationTo;
    m_nLoop = loop;
    return true;
}

void ParticlePlayAnimationAction::update(float) {
    // The cast gives null for a target of another type or no target, and the step then ends
    // without playing.
    auto* effect = dynamic_cast<ParticleAction*>(getTarget());
    if (!effect) return;
    if (auto* armature = dynamic_cast<ParticleAnimate*>(effect->GetVisual())) {
        armature->PlayAnimation(m_strName, m_nDurationTo, m_nLoop);
    }
}

ParticlePlayAnimationAction* ParticlePlayAnimationAction::clone() const {
    return create(m_strName, m_nDurationTo, m_nLoop);
}

ParticlePlayAnimationAction* ParticlePlayAnimationAction::reverse() const {
    // An instant step has no course to run backwards, so reversing it plays the same movement.
    return clone();
}

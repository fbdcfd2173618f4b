#include "effects/particle_callback_action.h"

ParticleCallbackAction* ParticleCallbackAction::create() {
    return engine::create<ParticleCallbackAction>();
}

void ParticleCallbackAction::update(float) {
    if (!m_fnCallback) return;
    // The function may stop this action or replace itself; it runs from a copy.
    std::function<void(int)> fn = m_fnCallback;
    fn(getTag());
}

ParticleCallbackAction* ParticleCallbackAction::clone() const {
    return create();
}

ParticleCallbackAction* ParticleCallbackAction::reverse() const {
    return create();
}

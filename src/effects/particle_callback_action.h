#pragma once

#include <functional>

#include "engine/actions/action_instant.h"

// The "Callback" step of a named action: when it runs it calls the function the caller hooked in, with its
// own tag. Without a function it does nothing.
class ParticleCallbackAction : public engine::ActionInstant {
public:
    static ParticleCallbackAction* create();
    bool init() { return true; }

    void SetCallback(std::function<void(int)> fn) { m_fnCallback = std::move(fn); }

    void update(float t) override;
    // Copies carry no function: the caller hooks each tree it builds.
    ParticleCallbackAction* clone() const override;
    ParticleCallbackAction* reverse() const override;

private:
    std::function<void(int)> m_fnCallback;
};

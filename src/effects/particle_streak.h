#pragma once

#include "effects/particle_base.h"
#include "effects/particle_info.h"

namespace engine {
class MotionStreak;
}

// Effect kind "streak": a motion streak. Moving the effect moves the streak's head, so the trail is drawn
// while the container stays where it is.
class ParticleStreak : public ParticleBase {
public:
    static ParticleStreak* Create(sStreakParticleInfo* info);
    virtual bool init(sStreakParticleInfo* info);

    // Clears the trail.
    virtual void Reset();

    // The head's position; (0, 0) before set-up.
    void setPosition(const engine::Vec2& position) override;
    void setPosition(float x, float y) override;
    void setPositionX(float x) override;
    void setPositionY(float y) override;
    const engine::Vec2& getPosition() const override;
    float getPositionX() const override { return getPosition().x; }
    float getPositionY() const override { return getPosition().y; }

    engine::MotionStreak* GetStreak() const { return m_pStreak; }

private:
    sStreakParticleInfo* m_pInfo = nullptr;
    engine::MotionStreak* m_pStreak = nullptr;
};

#pragma once

#include <string>

#include "engine/actions/action_instant.h"

// The "PlayAnimation" step of a named action: run on an action effect, it plays a movement on the effect's
// visual (an armature visual plays it; other visuals and other targets ignore it).
class ParticlePlayAnimationAction : public engine::ActionInstant {
public:
    static ParticlePlayAnimationAction* create(const std::string& name, int durationTo, int loop);
    bool init(const std::string& name, int durationTo, int loop);

    void update(float t) override;
    ParticlePlayAnimationAction* clone() const override;
    ParticlePlayAnimationAction* reverse() const override;

    const std::string& GetName() const { return m_strName; }
    int GetDurationTo() const { return m_nDurationTo; }
    int GetLoop() const { return m_nLoop; }

private:
    std::string m_strName;
    int m_nDurationTo = -1;
    int m_nLoop = -1;
};

#pragma once

#include <string>

#include "engine/effects/particle_system.h"

namespace engine {

// A particle system described by a property-list file (duration, lifespan, maximum, rate, texture...).
class ParticleSystemQuad : public ParticleSystem {
public:
    // Null when the file is missing, not a property list, or lacks duration, particleLifespan or
    // maxParticles.
    static ParticleSystemQuad* create(const std::string& plist);
    bool init(const std::string& plist);
    std::string getDescription() const override { return "ParticleSystemQuad"; }
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/base/value.h"
#include "engine/scene/node.h"

namespace engine {

// A particle emitter with an exact, variance-free model: with t the time since creation or the last reset
// (advanced only by the node's own update), particle k is emitted at k / rate while t is below the duration
// and lives exactly one lifespan, so activity and live counts are functions of t alone. What a renderer
// needs beyond that (colours, sizes, speeds...) is kept in the configuration.
class ParticleSystem : public Node {
public:
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };
    static constexpr float DURATION_INFINITY = -1;
    // Engine limits on a description from outside: the live particles and the emissions per second.
    static constexpr int kMaxParticles = 10000;
    static constexpr float kMaxEmissionRate = 10000;

    std::string getDescription() const override { return "ParticleSystem"; }
    void onEnter() override;
    void update(float dt) override;
    // One point per live particle: from the source position at the configured speed and angle, pulled by
    // the configured gravity (a variance-free flight, in the system's own space).
    void draw(DrawRecorder& recorder) override;

    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }

    // Emitting: the duration is infinite (-1) or not yet reached, and stopSystem was not called.
    bool isActive() const;
    // Particles emitted and still alive, at most the maximum.
    int getParticleCount() const;
    // Back to t = 0: active, no live particles.
    void resetSystem();
    // Stops emitting now; live particles run out.
    void stopSystem();

    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    float getLife() const { return _life; }
    float getEmissionRate() const { return _emissionRate; }
    int getTotalParticles() const { return _totalParticles; }
    float getElapsed() const { return _elapsed; }
    const std::string& getTexturePath() const { return _texturePath; }
    // Every key of the description file, for a renderer.
    const ValueMap& getConfig() const { return _config; }

protected:
    // The emission model, from a description already checked for its required keys; the particle count is
    // held at kMaxParticles. False when the emission rate is not a finite number from 0 to kMaxEmissionRate.
    bool configure(const ValueMap& config, const std::string& texturePath);

private:
    // Particles emitted before time `time` (and before emission ended).
    long emittedBefore(float time) const;
    float emissionEnd() const;

    PositionType _positionType = PositionType::FREE;
    Vec2 _sourcePosition;
    float _duration = DURATION_INFINITY;
    float _life = 0;
    float _emissionRate = 0;
    int _totalParticles = 0;
    float _elapsed = 0;
    float _stoppedAt = -1;  // t at stopSystem, or -1
    std::string _texturePath;
    ValueMap _config;
};

}  // namespace engine

/*
 * Draws particles without storing them: the only running state is a clock and the time of a stop,
 * and births, count and positions are computed from these. configure sets rate, lifespan and
 * limits, update advances the clock, and emittedBefore counts births, on which getParticleCount
 * and draw both build. Stopping ends emission only, so particles already out live on to their full
 * age.
 */
#include "engine/effects/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/saturating.h"
#include "engine/scene/draw_recorder.h"

namespace engine {

// The keys particleLifespan, maxParticles and duration must be present, since at() throws without
// them; emissionRate and positionType are optional.
bool ParticleSystem::configure(const ValueMap& config, const std::string& texturePath) {
    auto rate = config.find("emissionRate");
    const double life = config.at("particleLifespan").asDouble();
    // Finiteness is tested first because clamp would let NaN through.
    _life = std::isfinite(life) ? static_cast<float>(std::clamp(life, 0.0, 1e9)) : 0.0f;
    _totalParticles = std::clamp(config.at("maxParticles").asInt(), 0, kMaxParticles);
    if (rate != config.end()) {
        const double given = rate->second.asDouble();
        if (!std::isfinite(given) || given < 0 || given > kMaxEmissionRate) return false;
        _emissionRate = static_cast<float>(given);
    } else {
        // The default rate just keeps the system full: 100 particles living 4 s need 25 per
        // second, subject to the cap.
        _emissionRate =
            _life > 0 ? std::min(static_cast<float>(_totalParticles) / _life, kMaxEmissionRate) : 0;
    }
    _config = config;
    _texturePath = texturePath;
    _duration = config.at("duration").asFloat();
    auto positionType = config.find("positionType");
    if (positionType != config.end()) _positionType = static_cast<PositionType>(positionType->second.asInt());
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    _elapsed += std::max(0.0f, dt);
}

float ParticleSystem::emissionEnd() const {
    // A negative duration means endless emission, and an earlier stop cuts it short: duration 5
    // stopped at 2 ends at 2.
    float end = _duration < 0 ? std::numeric_limits<float>::infinity() : _duration;
    return _stoppedAt < 0 ? end : std::min(end, _stoppedAt);
}

bool ParticleSystem::isActive() const {
    return _elapsed < emissionEnd();
}

long ParticleSystem::emittedBefore(float time) const {
    float until = std::min(time, emissionEnd());
    if (_emissionRate <= 0 || until <= 0) return 0;
    // Particle k is born at k / rate, and births exactly at the given time do not count: at rate
    // 4, time 0.5 gives 2 (born at 0 and 0.25), time 0.6 gives 3.
    return SaturatingCast<long>(std::ceil(static_cast<double>(until) * _emissionRate));
}

int ParticleSystem::getParticleCount() const {
    // A particle emitted at e is alive while e < t <= e + life.
    const long alive = emittedBefore(_elapsed) - emittedBefore(_elapsed - _life);
    // At rate 4, life 1 and elapsed 2.5, this is 10 - 6 = 4. One lifespan after emission ends both
    // counts agree and the result is 0.
    return static_cast<int>(std::clamp<long>(alive, 0, _totalParticles));
}

void ParticleSystem::draw(DrawRecorder& recorder) {
    auto number = [this](const char* key) {
        auto it = _config.find(key);
        return it == _config.end() ? 0.0f : it->second.asFloat();
    };
    const float speed = number("speed");
    const float radians = number("angle") * 3.14159265f / 180;
    const Vec2 velocity(std::cos(radians) * speed, std::sin(radians) * speed);
    const Vec2 gravity(number("gravityx"), number("gravityy"));

    DrawCommand command = recorder.makeCommand(DrawCommandKind::PARTICLES, *this);
    command.texture.source = Texture2D::Source::FILE;
    command.texture.name = _texturePath;
    command.pointSize = number("startParticleSize");
    const long newest = emittedBefore(_elapsed);
    // Counting back from the newest means that a count held at the maximum leaves out the oldest
    // particles.
    for (long k = newest - getParticleCount(); k < newest; ++k) {
        // The rate is above zero here, because a zero rate gives a count of 0 and no pass through
        // the loop.
        float age = _elapsed - k / _emissionRate;
        command.points.push_back(_sourcePosition + velocity * age + gravity * (0.5f * age * age));
    }
    recorder.emit(std::move(command));
}

void ParticleSystem::resetSystem() {
    _elapsed = 0;
    _stoppedAt = -1;
}

void ParticleSystem::stopSystem() {
    // A repeated stop keeps the first time; a negative value means not stopped.
    if (_stoppedAt < 0) _stoppedAt = _elapsed;
}

}  // namespace engine

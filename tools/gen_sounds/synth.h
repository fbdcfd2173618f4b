#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A mono sample buffer that placeholder sounds are drawn into, part by part: tones that may glide from one
// pitch to another and noise that may be softened, each with its own loudness curve. Parts add up; the
// writer clamps the sum.
class Synth {
public:
    enum class Wave { SINE, TRIANGLE, SQUARE };

    // How loud a part is over its length: it rises for `attack` seconds, then either falls away with time
    // constant `decay` (a struck sound) or, with decay 0, holds and fades out over its last `release`
    // seconds.
    struct Envelope {
        double attack = 0.002;
        double decay = 0.0;
        double release = 0.01;
    };

    explicit Synth(int rate) : _rate(rate) {}

    int rate() const { return _rate; }
    const std::vector<float>& samples() const { return _samples; }
    // Makes the sound at least this long (silence at the end).
    void extend(double seconds);

    // A tone from `start` for `length` seconds gliding from `from` to `to` Hz.
    void tone(double start, double length, double from, double to, double amplitude, Wave wave,
              const Envelope& envelope);
    // Noise from `start` for `length` seconds; `softness` 0 is white, towards 1 ever darker.
    void noise(double start, double length, double amplitude, double softness, const Envelope& envelope);

private:
    double gain(const Envelope& envelope, double t, double length) const;
    // Grows the buffer to hold a part; the index of its first sample.
    size_t reserve(double start, double length);

    int _rate;
    std::vector<float> _samples;
    uint32_t _noiseState = 0x12345678u;  // a fixed seed: the same sound on every build
};

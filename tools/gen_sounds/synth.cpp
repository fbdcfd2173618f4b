/*
 * Adds tones and filtered noise into one growing buffer of samples. Each part first has the buffer
 * lengthened to cover its end, then adds its wave, scaled by amplitude and envelope, to what is
 * already there, so parts may overlap and come in any order in time. The noise generator's state
 * carries on from one part to the next, so the order of noise calls affects the result.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The phase counts cycles, not radians, and only its fraction matters. The triangle starts at its
// peak: 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
double waveAt(Synth::Wave wave, double phase) {
    double cycle = phase - std::floor(phase);
    switch (wave) {
        case Synth::Wave::TRIANGLE:
            return 4.0 * std::fabs(cycle - 0.5) - 1.0;
        case Synth::Wave::SQUARE:
            return cycle < 0.5 ? 1.0 : -1.0;
        default:
            return std::sin(2.0 * kPi * cycle);
    }
}

}  // namespace

void Synth::extend(double seconds) {
    size_t wanted = static_cast<size_t>(std::ceil(seconds * _rate));
    if (_samples.size() < wanted) _samples.resize(wanted, 0.0f);
}

size_t Synth::reserve(double start, double length) {
    extend(start + length);
    return static_cast<size_t>(std::lround(start * _rate));
}

double Synth::gain(const Envelope& envelope, double t, double length) const {
    double rise = envelope.attack > 0.0 ? std::min(1.0, t / envelope.attack) : 1.0;
    // With a decay set, the release is ignored and the part is cut off at its length, so that
    // should span several decays: after six, about 0.0025 of the peak is left.
    if (envelope.decay > 0.0) return rise * std::exp(-std::max(0.0, t - envelope.attack) / envelope.decay);
    double left = length - t;
    double fall = envelope.release > 0.0 ? std::clamp(left / envelope.release, 0.0, 1.0) : 1.0;
    return rise * fall;
}

void Synth::tone(double start, double length, double from, double to, double amplitude, Wave wave,
                 const Envelope& envelope) {
    size_t first = reserve(start, length);
    size_t count = static_cast<size_t>(length * _rate);
    double phase = 0.0;
    for (size_t i = 0; i < count && first + i < _samples.size(); ++i) {
        double t = static_cast<double>(i) / _rate;
        double frequency = from + (to - from) * (t / length);
        // Summing the steps keeps the wave continuous while the pitch glides. At 44100 samples a
        // second, 441 Hz adds 0.01 of a cycle each time.
        phase += frequency / _rate;
        _samples[first + i] +=
            static_cast<float>(amplitude * gain(envelope, t, length) * waveAt(wave, phase));
    }
}

void Synth::noise(double start, double length, double amplitude, double softness, const Envelope& envelope) {
    size_t first = reserve(start, length);
    size_t count = static_cast<size_t>(length * _rate);
    double smoothed = 0.0;
    // At a softness of 1 the filter would let no noise in and makeUp would divide by zero.
    softness = std::clamp(softness, 0.0, 0.995);
    // A one-pole filter takes the loudness down by sqrt((1 - a) / (1 + a)); this gives it back.
    double makeUp = std::sqrt((1.0 + softness) / (1.0 - softness));
    for (size_t i = 0; i < count && first + i < _samples.size(); ++i) {
        _noiseState = _noiseState * 1664525u + 1013904223u;
        // The top 24 bits are used because the low bits of such a generator repeat quickly; the
        // result runs from -1 to just under 1.
        double white = static_cast<double>(_noiseState >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        smoothed = smoothed * softness + white * (1.0 - softness);
        double t = static_cast<double>(i) / _rate;
        _samples[first + i] += static_cast<float>(amplitude * makeUp * gain(envelope, t, length) * smoothed);
    }
}

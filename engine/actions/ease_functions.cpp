/*
 * Computes the ease curves, mostly from a small set of In shapes: mirrored turns an In curve into
 * its Out, and halves joins an In curve and its mirror into an InOut. Some curves use a closed
 * formula instead, and bounce works the other way round, with Out written as segments and In
 * derived from it. The functions keep no state, so a result depends on the arguments alone.
 */
#include "engine/actions/ease_functions.h"

#include <cmath>

namespace engine::ease {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;
// The InOut form halves the dip of each half, so it takes a larger overshoot: backIn dips to about
// -0.1 with the plain constant and about -0.2 with this one, which halves brings back to about
// -0.1.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

// Every Out curve here is the In curve mirrored through (0.5, 0.5).
template <class In>
float mirrored(In in, float t) {
    return 1 - in(1 - t);
}

// InOut: the In curve over the first half, its mirror over the second.
template <class In>
float halves(In in, float t) {
    // With the square as In, t = 0.25 gives 0.5 * 0.25 = 0.125 and t = 0.75 gives 1 - 0.125 =
    // 0.875. The halves meet at 0.5 because the In curve reaches 1 at its end.
    return t < 0.5f ? 0.5f * in(2 * t) : 1 - 0.5f * in(2 - 2 * t);
}

template <int N>
float powerIn(float t) {
    float result = 1;
    for (int i = 0; i < N; ++i) result *= t;
    return result;
}

float backIn(float t, float s) {
    // The bracket is negative until t = s / (s + 1), which makes the dip below 0; at t = 1 it is
    // exactly 1.
    return t * t * ((s + 1) * t - s);
}

float elasticIn(float t, float period) {
    // The ends are returned as they are, because the formula leaves a small remainder of up to
    // 2^-10 at t = 0.
    if (t == 0 || t == 1) return t;
    // A quarter-period shift puts the sine at -1 when t = 1, so the curve arrives at 1. The period
    // must not be 0, as it divides below.
    const float s = period / 4;
    return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPi / period);
}

}  // namespace

float linear(float t, float) {
    return t;
}

float easeIn(float t, float rate) {
    return std::pow(t, rate);
}

// The inverse of easeIn, not its mirror: at t = 0.25 with rate 2 this gives 0.5, where the mirror
// would give 0.4375. The rate must not be 0.
float easeOut(float t, float rate) {
    return std::pow(t, 1 / rate);
}

float easeInOut(float t, float rate) {
    return halves([rate](float u) { return std::pow(u, rate); }, t);
}

float sineEaseIn(float t, float) {
    return 1 - std::cos(t * kPi / 2);
}

float sineEaseOut(float t, float) {
    return std::sin(t * kPi / 2);
}

float sineEaseInOut(float t, float) {
    return -0.5f * (std::cos(kPi * t) - 1);
}

float exponentialEaseIn(float t, float) {
    // Without the special case the curve would start at 2^-10, about 0.001, instead of 0.
    return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
}

float exponentialEaseOut(float t, float) {
    return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}

float exponentialEaseInOut(float t, float) {
    // The lambda is needed because halves calls its curve with one argument, and a function
    // pointer does not carry the default for the second.
    return halves([](float u) { return exponentialEaseIn(u); }, t);
}

float quadraticEaseIn(float t, float) {
    return powerIn<2>(t);
}

float quadraticEaseOut(float t, float) {
    return mirrored(powerIn<2>, t);
}

float quadraticEaseInOut(float t, float) {
    return halves(powerIn<2>, t);
}

float cubicEaseIn(float t, float) {
    return powerIn<3>(t);
}

float cubicEaseOut(float t, float) {
    return mirrored(powerIn<3>, t);
}

float cubicEaseInOut(float t, float) {
    return halves(powerIn<3>, t);
}

float quarticEaseIn(float t, float) {
    return powerIn<4>(t);
}

float quarticEaseOut(float t, float) {
    return mirrored(powerIn<4>, t);
}

float quarticEaseInOut(float t, float) {
    return halves(powerIn<4>, t);
}

float quinticEaseIn(float t, float) {
    return powerIn<5>(t);
}

float quinticEaseOut(float t, float) {
    return mirrored(powerIn<5>, t);
}

float quinticEaseInOut(float t, float) {
    return halves(powerIn<5>, t);
}

float circleEaseIn(float t, float) {
    // A quarter circle: t = 0.6 gives 1 - 0.8 = 0.2. Beyond t = 1 the root would get a negative
    // number.
    return 1 - std::sqrt(1 - t * t);
}

float circleEaseOut(float t, float) {
    return std::sqrt(1 - (t - 1) * (t - 1));
}

float circleEaseInOut(float t, float) {
    return halves([](float u) { return circleEaseIn(u); }, t);
}

float backEaseIn(float t, float) {
    return backIn(t, kBackOvershoot);
}

float backEaseOut(float t, float) {
    return mirrored([](float u) { return backIn(u, kBackOvershoot); }, t);
}

float backEaseInOut(float t, float) {
    return halves([](float u) { return backIn(u, kBackInOutOvershoot); }, t);
}

float elasticEaseIn(float t, float period) {
    return elasticIn(t, period);
}

float elasticEaseOut(float t, float period) {
    return mirrored([period](float u) { return elasticIn(u, period); }, t);
}

float elasticEaseInOut(float t, float period) {
    return halves([period](float u) { return elasticIn(u, period); }, t);
}

float bounceEaseOut(float t, float) {
    // This is 2.75 squared, so the first parabola reaches exactly 1 at t = 1 / 2.75. Each later
    // one is centred on its own stretch and lifted so that it meets its neighbours at 1: at that
    // same t the second gives 0.25 + 0.75.
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f) return k * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

float bounceEaseIn(float t, float) {
    return 1 - bounceEaseOut(1 - t);
}

float bounceEaseInOut(float t, float) {
    return halves([](float u) { return bounceEaseIn(u); }, t);
}

float bezier(float t, float p0, float p1, float p2, float p3) {
    const float u = 1 - t;
    // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. The curve starts at
    // p0 and ends at p3, while p1 and p2 only pull on it.
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

}  // namespace engine::ease

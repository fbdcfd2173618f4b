#pragma once

// Ease curves: each maps the progress t in 0..1 onto an eased progress, 0 at t = 0 and 1 at t = 1.
// The ease actions apply them to their inner action; nodes that bend or roll by hand call them directly.
// Every curve has the signature of `Curve` (curves without a parameter ignore it), so tables of curves
// hold plain function pointers.

namespace engine::ease {

using Curve = float (*)(float t, float parameter);

float linear(float t, float unused = 0);

// Rate eases: In is exactly t^rate.
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

float sineEaseIn(float t, float unused = 0);
float sineEaseOut(float t, float unused = 0);
float sineEaseInOut(float t, float unused = 0);

float exponentialEaseIn(float t, float unused = 0);
float exponentialEaseOut(float t, float unused = 0);
float exponentialEaseInOut(float t, float unused = 0);

float quadraticEaseIn(float t, float unused = 0);
float quadraticEaseOut(float t, float unused = 0);
float quadraticEaseInOut(float t, float unused = 0);

float cubicEaseIn(float t, float unused = 0);
float cubicEaseOut(float t, float unused = 0);
float cubicEaseInOut(float t, float unused = 0);

float quarticEaseIn(float t, float unused = 0);
float quarticEaseOut(float t, float unused = 0);
float quarticEaseInOut(float t, float unused = 0);

float quinticEaseIn(float t, float unused = 0);
float quinticEaseOut(float t, float unused = 0);
float quinticEaseInOut(float t, float unused = 0);

float circleEaseIn(float t, float unused = 0);
float circleEaseOut(float t, float unused = 0);
float circleEaseInOut(float t, float unused = 0);

// Overshoots below 0 (In) or above 1 (Out) before settling.
float backEaseIn(float t, float unused = 0);
float backEaseOut(float t, float unused = 0);
float backEaseInOut(float t, float unused = 0);

constexpr float kDefaultElasticPeriod = 0.3f;
float elasticEaseIn(float t, float period = kDefaultElasticPeriod);
float elasticEaseOut(float t, float period = kDefaultElasticPeriod);
float elasticEaseInOut(float t, float period = kDefaultElasticPeriod);

float bounceEaseIn(float t, float unused = 0);
float bounceEaseOut(float t, float unused = 0);
float bounceEaseInOut(float t, float unused = 0);

// The cubic Bézier of the four values p0..p3 at t.
float bezier(float t, float p0, float p1, float p2, float p3);

}  // namespace engine::ease

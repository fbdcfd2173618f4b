/*
 * Drives a node's visibility, opacity and colour over time. Blink works out the visibility from
 * the progress value itself and needs its stop call to give the node its first state back. The
 * fades and tints keep their numbers in _values and supply the read, write and endFrom overrides,
 * with opacity in x, or red, green and blue in x, y and z. Opacity and colour reach the node
 * through byteOf, while deltas and sums may lie outside a byte.
 */
#include "engine/actions/action_fade_tint_blink.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/node.h"

namespace engine {

namespace {

// An opacity or colour component: overshooting eases and large deltas stay within 0..255, and a value
// that is not a number gives 0 rather than an undefined conversion.
uint8_t byteOf(float value) {
    if (!(value > 0)) return 0;
    // The conversion drops the fraction, so 127.9 becomes 127, and 300 is capped at 255 first.
    return static_cast<uint8_t>(std::min(value, 255.0f));
}

}  // namespace

// Blink

Blink* Blink::create(float duration, int blinks) {
    return createWithDuration<Blink>(duration, blinks);
}

bool Blink::initWithDuration(float duration, int blinks) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _blinks = blinks;
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
    _restoreVisible = true;
}

void Blink::update(float t) {
    Node* target = getTarget();
    if (target == nullptr) return;
    // With _blinks at 2, t = 0.1 gives phase 0.2 and hides the target, and t = 0.25 gives 0.5 and
    // shows it. At t = 1 the phase is a whole number, so the last update leaves the target hidden
    // until stop puts the first state back.
    const float phase = t * _blinks;
    target->setVisible(phase - std::floor(phase) >= 0.5f);
}

void Blink::stop() {
    // An action stopped before its first step has nothing to restore.
    if (_restoreVisible && getTarget() != nullptr) getTarget()->setVisible(_originalVisible);
    // A second stop then leaves the visibility alone; only a new start arms the restore again.
    _restoreVisible = false;
    ActionInterval::stop();
}

Blink* Blink::clone() const {
    return Blink::create(getDuration(), _blinks);
}

Blink* Blink::reverse() const {
    return clone();
}

// Fade

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createWithDuration<FadeTo>(duration, opacity);
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _values = Vec3(opacity, 0, 0);
    return true;
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(getDuration(), byteOf(_values.x));
}

// Callers must be ready for a null result, here and in FadeIn, FadeOut and TintTo.
FadeTo* FadeTo::reverse() const {
    log("FadeTo has no reverse");
    return nullptr;
}

Vec3 FadeTo::read(const Node& target) const {
    return Vec3(target.getOpacity(), 0, 0);
}

void FadeTo::write(Node& target, const Vec3& values) const {
    target.setOpacity(byteOf(values.x));
}

FadeIn* FadeIn::create(float duration) {
    return createWithDuration<FadeIn>(duration, uint8_t(255));
}

// Without this override a clone would be a plain FadeTo.
FadeIn* FadeIn::clone() const {
    return FadeIn::create(getDuration());
}

FadeIn* FadeIn::reverse() const {
    log("FadeIn has no reverse");
    return nullptr;
}

FadeOut* FadeOut::create(float duration) {
    return createWithDuration<FadeOut>(duration, uint8_t(0));
}

FadeOut* FadeOut::clone() const {
    return FadeOut::create(getDuration());
}

FadeOut* FadeOut::reverse() const {
    log("FadeOut has no reverse");
    return nullptr;
}

// Tint

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return createWithDuration<TintTo>(duration, red, green, blue);
}

bool TintTo::initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _values = Vec3(red, green, blue);
    return true;
}

TintTo* TintTo::clone() const {
    return TintTo::create(getDuration(), byteOf(_values.x), byteOf(_values.y), byteOf(_values.z));
}

TintTo* TintTo::reverse() const {
    log("TintTo has no reverse");
    return nullptr;
}

Vec3 TintTo::read(const Node& target) const {
    const Color3B& color = target.getColor();
    return Vec3(color.r, color.g, color.b);
}

void TintTo::write(Node& target, const Vec3& values) const {
    target.setColor(Color3B(byteOf(values.x), byteOf(values.y), byteOf(values.z)));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return createWithDuration<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _values = Vec3(deltaRed, deltaGreen, deltaBlue);
    return true;
}

// The deltas may be negative or above 255, so byteOf, as TintTo's clone uses it, would change
// them.
TintBy* TintBy::clone() const {
    return TintBy::create(getDuration(), int16_t(_values.x), int16_t(_values.y), int16_t(_values.z));
}

TintBy* TintBy::reverse() const {
    return TintBy::create(getDuration(), int16_t(-_values.x), int16_t(-_values.y), int16_t(-_values.z));
}

// Start 200 plus delta 100 gives 300 here; the inherited write caps it at 255.
Vec3 TintBy::endFrom(const Vec3& start) const {
    return start + _values;
}

}  // namespace engine

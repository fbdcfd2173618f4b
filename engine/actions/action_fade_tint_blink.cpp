#include "engine/actions/action_fade_tint_blink.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/node.h"

namespace engine {

namespace {

// A byte-sized value part way from `from` by `delta`; eases that overshoot stay within 0..255.
uint8_t byteAt(float from, float delta, float t) {
    return static_cast<uint8_t>(std::clamp(from + delta * t, 0.0f, 255.0f));
}

Color3B colorAt(const Color3B& from, float deltaRed, float deltaGreen, float deltaBlue, float t) {
    return Color3B(byteAt(from.r, deltaRed, t), byteAt(from.g, deltaGreen, t), byteAt(from.b, deltaBlue, t));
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
}

void Blink::update(float t) {
    Node* target = getTarget();
    if (target == nullptr) return;
    const float phase = t * _blinks;
    target->setVisible(phase - std::floor(phase) >= 0.5f);
}

void Blink::stop() {
    if (Node* target = getTarget()) target->setVisible(_originalVisible);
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
    _toOpacity = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    Node* target = getTarget();
    if (target == nullptr) return;
    target->setOpacity(byteAt(_fromOpacity, float(_toOpacity) - _fromOpacity, t));
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(getDuration(), _toOpacity);
}

FadeTo* FadeTo::reverse() const {
    log("FadeTo has no reverse");
    return nullptr;
}

FadeIn* FadeIn::create(float duration) {
    return createWithDuration<FadeIn>(duration, uint8_t(255));
}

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
    _to = Color3B(red, green, blue);
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    Node* target = getTarget();
    if (target == nullptr) return;
    target->setColor(
        colorAt(_from, float(_to.r) - _from.r, float(_to.g) - _from.g, float(_to.b) - _from.b, t));
}

TintTo* TintTo::clone() const {
    return TintTo::create(getDuration(), _to.r, _to.g, _to.b);
}

TintTo* TintTo::reverse() const {
    log("TintTo has no reverse");
    return nullptr;
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return createWithDuration<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _deltaRed = deltaRed;
    _deltaGreen = deltaGreen;
    _deltaBlue = deltaBlue;
    return true;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintBy::update(float t) {
    Node* target = getTarget();
    if (target == nullptr) return;
    target->setColor(colorAt(_from, _deltaRed, _deltaGreen, _deltaBlue, t));
}

TintBy* TintBy::clone() const {
    return TintBy::create(getDuration(), _deltaRed, _deltaGreen, _deltaBlue);
}

TintBy* TintBy::reverse() const {
    return TintBy::create(getDuration(), -_deltaRed, -_deltaGreen, -_deltaBlue);
}

}  // namespace engine

/*
 * Moves a node along hops and curves. PathAction records the position at the start and sets that
 * position plus offsetAt(t) on each update, so subclasses only describe the shape of the path
 * relative to zero. JumpTo and BezierTo take absolute points and turn them into offsets in
 * startWithTarget, after the base call has recorded the position. They keep the absolute points as
 * well, so clone works after a run and a restart may begin elsewhere.
 */
#include "engine/actions/action_jump_bezier.h"

#include <cmath>

#include "engine/actions/ease_functions.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"

namespace engine {

namespace {

float fraction(float x) {
    return x - std::floor(x);
}

BezierConfig relativeTo(const BezierConfig& config, const Vec2& origin) {
    return {config.endPosition - origin, config.controlPoint_1 - origin, config.controlPoint_2 - origin};
}

}  // namespace

void PathAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
}

void PathAction::update(float t) {
    Node* target = getTarget();
    if (target == nullptr) return;
    target->setPosition(_startPosition + offsetAt(t));
}

// Jump

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createWithDuration<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _delta = delta;
    _height = height;
    _jumps = jumps;
    return true;
}

JumpBy* JumpBy::clone() const {
    return JumpBy::create(getDuration(), _delta, _height, _jumps);
}

JumpBy* JumpBy::reverse() const {
    return JumpBy::create(getDuration(), -_delta, _height, _jumps);
}

Vec2 JumpBy::offsetAt(float t) const {
    const float f = fraction(t * _jumps);
    // The factor 4 * f * (1 - f) is 0 at f = 0 and 1 at f = 0.5. With 2 jumps of height 50, t =
    // 0.25 adds the full 50, and t = 1 adds 0, so the path ends on _delta.
    return Vec2(_delta.x * t, _delta.y * t + _height * 4 * f * (1 - f));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createWithDuration<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    if (!JumpBy::initWithDuration(duration, position, height, jumps)) return false;
    _endPosition = position;
    return true;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // _delta has held the absolute position since init; from start (30, 0) to end (100, 0) it
    // becomes (70, 0).
    _delta = _endPosition - getStartPosition();
}

JumpTo* JumpTo::clone() const {
    return JumpTo::create(getDuration(), _endPosition, _height, _jumps);
}

JumpTo* JumpTo::reverse() const {
    log("JumpTo has no reverse");
    return nullptr;
}

// Bezier

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createWithDuration<BezierBy>(duration, config);
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _config = config;
    _path = config;
    return true;
}

BezierBy* BezierBy::clone() const {
    return BezierBy::create(getDuration(), _config);
}

// The same curve walked backwards, relative to where the forward walk ends.
BezierBy* BezierBy::reverse() const {
    const BezierConfig& c = _config;
    // End (100, 0) with controls (20, 50) and (80, 50) turns into end (-100, 0) with controls
    // (-20, 50) and (-80, 50).
    return BezierBy::create(
        getDuration(), {-c.endPosition, c.controlPoint_2 - c.endPosition, c.controlPoint_1 - c.endPosition});
}

Vec2 BezierBy::offsetAt(float t) const {
    return Vec2(ease::bezier(t, 0, _path.controlPoint_1.x, _path.controlPoint_2.x, _path.endPosition.x),
                ease::bezier(t, 0, _path.controlPoint_1.y, _path.controlPoint_2.y, _path.endPosition.y));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createWithDuration<BezierTo>(duration, config);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Derived from _config, not from the old _path, so a second start does not subtract an origin
    // twice.
    _path = relativeTo(_config, getStartPosition());
}

BezierTo* BezierTo::clone() const {
    return BezierTo::create(getDuration(), _config);
}

BezierTo* BezierTo::reverse() const {
    log("BezierTo has no reverse");
    return nullptr;
}

}  // namespace engine

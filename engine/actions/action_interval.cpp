/*
 * Turns elapsed time into progress from 0 to 1 and moves nodes with it. step feeds update, which
 * the subclasses override; startWithTarget rewinds the time and, in the moves, records the start
 * position, so one action can run again from a new place.
 */
#include "engine/actions/action_interval.h"

#include <algorithm>
#include <cfloat>

#include "engine/base/log.h"
#include "engine/scene/node.h"

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(duration, 0.0f);
    _elapsed = 0.0f;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    // A zero duration would divide by zero; with FLT_EPSILON, dt = 0.016 gives a huge quotient
    // that the clamp below turns into 1, the end state.
    float t = _elapsed / std::max(getDuration(), FLT_EPSILON);
    update(std::min(std::max(t, 0.0f), 1.0f));
}

bool ActionInterval::isDone() const {
    return _elapsed >= getDuration();
}

DelayTime* DelayTime::create(float duration) {
    return createWithDuration<DelayTime>(duration);
}

void DelayTime::update(float) {}

DelayTime* DelayTime::clone() const {
    return create(_duration);
}

DelayTime* DelayTime::reverse() const {
    return create(_duration);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createWithDuration<MoveBy>(duration, delta);
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveBy::update(float t) {
    // Worked out from the start, not the previous step: x = 10 with delta 100 gives 35 at t =
    // 0.25. Position changes made elsewhere during the run are overwritten.
    if (_target) _target->setPosition(_start + _delta * t);
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}

MoveBy* MoveBy::reverse() const {
    return create(_duration, -_delta);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createWithDuration<MoveTo>(duration, position);
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    ActionInterval::initWithDuration(duration);
    _end = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs _start, so the base call must come first; before that _delta is not the real distance.
    _delta = _end - _start;
}

MoveTo* MoveTo::clone() const {
    return create(_duration, _end);
}

MoveTo* MoveTo::reverse() const {
    log("MoveTo has no reverse");
    return nullptr;
}

}  // namespace engine

/*
 * Bends the progress handed to an inner interval action. update passes ease(t) straight on,
 * unclamped, while the duration is the inner action's own, frozen from startWithTarget to stop.
 */
#include "engine/actions/action_ease.h"

namespace engine {

ActionEase::~ActionEase() {
    if (_inner != nullptr) _inner->release();
}

bool ActionEase::initWithAction(ActionInterval* inner) {
    if (inner == nullptr) return false;
    // Retained before the old one is released, so passing the action already held cannot destroy
    // it in between.
    inner->retain();
    if (_inner != nullptr) _inner->release();
    _inner = inner;
    return true;
}

float ActionEase::getDuration() const {
    return _started ? _duration : _inner->getDuration();
}

void ActionEase::startWithTarget(Node* target) {
    _duration = _inner->getDuration();
    _started = true;
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    // An inner action that was not started, or was already stopped through here, is left alone.
    if (_started) _inner->stop();
    _started = false;
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    _inner->update(ease(t));
}

EaseBezierAction* EaseBezierAction::create(ActionInterval* inner) {
    return engine::create<EaseBezierAction>(inner);
}

bool EaseBezierAction::init(ActionInterval* inner) {
    return ActionEase::initWithAction(inner);
}

void EaseBezierAction::setBezierParams(float p0, float p1, float p2, float p3) {
    _p0 = p0;
    _p1 = p1;
    _p2 = p2;
    _p3 = p3;
}

EaseBezierAction* EaseBezierAction::clone() const {
    EaseBezierAction* copy = create(getInnerAction()->clone());
    if (copy != nullptr) copy->setBezierParams(_p0, _p1, _p2, _p3);
    return copy;
}

// The mirrored curve, so that the reversed action retraces the same eased path.
EaseBezierAction* EaseBezierAction::reverse() const {
    ActionInterval* reversed = getInnerAction()->reverse();
    if (reversed == nullptr) return nullptr;
    EaseBezierAction* action = create(reversed);
    // Each value becomes 1 minus its opposite: (0, 0.1, 0.7, 1) turns into (0, 0.3, 0.9, 1), and
    // the default maps to itself.
    if (action != nullptr) action->setBezierParams(1 - _p3, 1 - _p2, 1 - _p1, 1 - _p0);
    return action;
}

float EaseBezierAction::ease(float t) const {
    return ease::bezier(t, _p0, _p1, _p2, _p3);
}

}  // namespace engine

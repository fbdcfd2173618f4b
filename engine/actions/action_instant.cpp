/*
 * Applies one-off effects: step ignores its dt and calls update once with 1, and since isDone is
 * always true, ActionManager removes the action right after that step. Show and Hide reverse into
 * each other, while CallFunc and RemoveSelf reverse into a copy that repeats the same effect.
 */
#include "engine/actions/action_instant.h"

#include "engine/scene/node.h"

namespace engine {

void ActionInstant::step(float) {
    update(1.0f);
}

CallFunc* CallFunc::create(const std::function<void()>& fn) {
    return engine::create<CallFunc>(fn);
}

bool CallFunc::init(const std::function<void()>& fn) {
    _fn = fn;
    return true;
}

void CallFunc::update(float) {
    // Calling an empty std::function throws, so an action without a function does nothing.
    if (_fn) _fn();
}

CallFunc* CallFunc::clone() const {
    return create(_fn);
}

CallFunc* CallFunc::reverse() const {
    return create(_fn);
}

Show* Show::create() {
    return engine::create<Show>();
}

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return engine::create<Hide>();
}

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return engine::create<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    _cleanup = cleanup;
    return true;
}

void RemoveSelf::update(float) {
    // The target may lose its last other owner here; ActionManager holds a reference until the
    // step is over.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

RemoveSelf* RemoveSelf::clone() const {
    return create(_cleanup);
}

RemoveSelf* RemoveSelf::reverse() const {
    return create(_cleanup);
}

}  // namespace engine

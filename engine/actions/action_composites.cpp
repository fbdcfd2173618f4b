/*
 * Runs groups and repetitions of actions by turning the parent's progress into progress for the
 * children. Sequence, Spawn and Repeat freeze their durations in startWithTarget, and their update
 * scales t by the frozen total; RepeatForever steps its inner action directly instead. A call into
 * a child can end up stopping the parent, so the first three mark a child finished before stopping
 * it, and isStopped is tested before going on. Before the start, and again after stop, the
 * durations are read live from the children.
 */
#include "engine/actions/action_composites.h"

#include <algorithm>

namespace engine {
namespace {

// An early null cuts the list: create(a, nullptr, b, nullptr) yields only a.
Vector<FiniteTimeAction*> listUntilNull(std::initializer_list<FiniteTimeAction*> actions) {
    Vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* action : actions) {
        if (!action) break;
        list.pushBack(action);
    }
    return list;
}

Vector<FiniteTimeAction*> cloneEach(const Vector<FiniteTimeAction*>& actions) {
    Vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : actions) copies.pushBack(action->clone());
    return copies;
}

// Reverses each child; false when one of them has no reverse.
bool reverseEach(const Vector<FiniteTimeAction*>& actions, Vector<FiniteTimeAction*>& reversed) {
    for (FiniteTimeAction* action : actions) {
        FiniteTimeAction* back = action->reverse();
        if (!back) return false;
        reversed.pushBack(back);
    }
    return true;
}

}  // namespace

// ---- Sequence

Sequence* Sequence::createFromList(std::initializer_list<FiniteTimeAction*> actions) {
    return create(listUntilNull(actions));
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) {
    return engine::create<Sequence>(actions);
}

bool Sequence::init(const Vector<FiniteTimeAction*>& actions) {
    _actions = actions;
    return true;
}

float Sequence::getDuration() const {
    if (_started) return _duration;
    float total = 0.0f;
    for (FiniteTimeAction* action : _actions) total += action->getDuration();
    return total;
}

// Only measures the children; update starts each when its turn comes, so a child reads its start
// values after the earlier ones have ended.
void Sequence::startWithTarget(Node* target) {
    _durations.clear();
    float total = 0.0f;
    for (FiniteTimeAction* action : _actions) {
        _durations.push_back(action->getDuration());
        total += _durations.back();
    }
    _duration = total;
    _states.assign(_actions.size(), ChildState::WAITING);
    _started = true;
    ActionInterval::startWithTarget(target);
}

void Sequence::stop() {
    for (size_t i = 0; i < _states.size(); ++i) {
        // Waiting children were never started and finished ones have had their stop, so just the
        // running one needs it. Marking it first keeps a nested stop from reaching it twice.
        if (_states[i] == ChildState::RUNNING) {
            _states[i] = ChildState::DONE;
            _actions.at(i)->stop();
        }
    }
    _started = false;
    ActionInterval::stop();
}

// Walks the elapsed time through the children: finished ones end, the first one in progress gets its
// fraction.
void Sequence::update(float t) {
    if (!_started) return;
    // With children of 1, 0 and 2 seconds, t = 0.5 gives now = 1.5: the first two finish in this
    // call and the third gets (1.5 - 1) / 2 = 0.25.
    float now = t * _duration;
    float start = 0.0f;
    for (size_t i = 0; i < _actions.size(); ++i) {
        // The ends are summed in the same order as the total in startWithTarget, so at t = 1 now
        // reaches the last end.
        float end = start + _durations[i];
        if (_states[i] == ChildState::DONE) {
            start = end;
            continue;
        }
        // An overshooting ease can move t back below a finished child's end, or below 0; then
        // nothing new starts.
        if (now < start) break;
        FiniteTimeAction* child = _actions.at(i);
        if (_states[i] == ChildState::WAITING) {
            _states[i] = ChildState::RUNNING;
            child->startWithTarget(_target);
        }
        if (now >= end) {
            child->update(1.0f);
            if (isStopped()) return;
            _states[i] = ChildState::DONE;
            child->stop();
            if (isStopped()) return;
            start = end;
            continue;
        }
        // Here start <= now < end, so the duration divided by is above zero.
        child->update((now - start) / _durations[i]);
        return;
    }
}

Sequence* Sequence::clone() const {
    return create(cloneEach(_actions));
}

Sequence* Sequence::reverse() const {
    Vector<FiniteTimeAction*> reversed;
    if (!reverseEach(_actions, reversed)) return nullptr;
    reversed.reverse();
    return create(reversed);
}

// ---- Spawn

Spawn* Spawn::createFromList(std::initializer_list<FiniteTimeAction*> actions) {
    return create(listUntilNull(actions));
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) {
    return engine::create<Spawn>(actions);
}

bool Spawn::init(const Vector<FiniteTimeAction*>& actions) {
    _actions = actions;
    return true;
}

float Spawn::getDuration() const {
    if (_started) return _duration;
    float longest = 0.0f;
    for (FiniteTimeAction* action : _actions) longest = std::max(longest, action->getDuration());
    return longest;
}

void Spawn::startWithTarget(Node* target) {
    _duration = getDuration();
    _durations.clear();
    for (FiniteTimeAction* action : _actions) _durations.push_back(action->getDuration());
    _done.assign(_actions.size(), false);
    _started = true;
    ActionInterval::startWithTarget(target);
    // Unlike in a sequence, the children start together, before any progress is applied; one that
    // stops the spawn leaves those after it unstarted.
    for (FiniteTimeAction* action : _actions) {
        action->startWithTarget(target);
        if (isStopped()) return;
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < _done.size(); ++i) {
        if (!_done[i]) {
            _done[i] = true;
            _actions.at(i)->stop();
        }
    }
    _started = false;
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!_started) return;
    float now = t * _duration;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_done[i]) continue;
        // A zero-length child gets 1 on the first update. With children of 1 and 3 seconds, t =
        // 0.5 gives now = 1.5: the first is capped at 1 and finishes, the second gets 0.5.
        float fraction = _durations[i] > 0.0f ? std::min(1.0f, now / _durations[i]) : 1.0f;
        FiniteTimeAction* child = _actions.at(i);
        child->update(fraction);
        if (isStopped()) return;
        if (fraction >= 1.0f) {
            _done[i] = true;
            child->stop();
            if (isStopped()) return;
        }
    }
}

Spawn* Spawn::clone() const {
    return create(cloneEach(_actions));
}

// Shorter children are delayed so that every reversed child ends with the spawn.
Spawn* Spawn::reverse() const {
    Vector<FiniteTimeAction*> reversed;
    if (!reverseEach(_actions, reversed)) return nullptr;
    float longest = getDuration();
    Vector<FiniteTimeAction*> padded;
    for (FiniteTimeAction* action : reversed) {
        // With children of 1 and 3 seconds the short one ended at 1, so its reverse waits 3 - 1 =
        // 2 seconds before it plays.
        float wait = longest - action->getDuration();
        if (wait > 0.0f) {
            padded.pushBack(Sequence::create(DelayTime::create(wait), action, nullptr));
        } else {
            padded.pushBack(action);
        }
    }
    return create(padded);
}

// ---- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, int times) {
    return engine::create<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, int times) {
    if (!action) return false;
    action->retain();
    _inner = action;
    _times = times;
    return true;
}

Repeat::~Repeat() {
    if (_inner) _inner->release();
}

float Repeat::getDuration() const {
    if (_started) return _duration;
    return _times > 0 ? static_cast<float>(_times) * _inner->getDuration() : 0.0f;
}

void Repeat::startWithTarget(Node* target) {
    _innerDuration = _inner->getDuration();
    _duration = _times > 0 ? static_cast<float>(_times) * _innerDuration : 0.0f;
    _passes = 0;
    _innerRunning = false;
    _started = true;
    ActionInterval::startWithTarget(target);
}

void Repeat::stop() {
    if (_innerRunning) {
        _innerRunning = false;
        _inner->stop();
    }
    _started = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!_started || _times <= 0) return;
    float now = t * _duration;
    // One large step can finish several passes: with 3 passes of 2 seconds, t = 0.75 gives now =
    // 4.5, so the passes ending at 2 and 4 complete and the third gets (4.5 - 4) / 2 = 0.25. With
    // a zero-length inner action the time test holds at once and the pass count ends the loop.
    while (_passes < _times && now >= static_cast<float>(_passes + 1) * _innerDuration) {
        if (!_innerRunning) {
            _innerRunning = true;
            _inner->startWithTarget(_target);
        }
        _inner->update(1.0f);
        if (isStopped()) return;
        // Cleared before the inner stop, so that a nested stop of this action does not stop the
        // inner one again.
        _innerRunning = false;
        ++_passes;
        _inner->stop();
        if (isStopped()) return;
    }
    if (_passes >= _times) return;
    if (!_innerRunning) {
        _innerRunning = true;
        _inner->startWithTarget(_target);
    }
    float passStart = static_cast<float>(_passes) * _innerDuration;
    _inner->update(_innerDuration > 0.0f ? (now - passStart) / _innerDuration : 1.0f);
}

Repeat* Repeat::clone() const {
    return create(_inner->clone(), _times);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = _inner->reverse();
    return back ? create(back, _times) : nullptr;
}

// ---- RepeatForever

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return engine::create<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) return false;
    action->retain();
    _inner = action;
    return true;
}

RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    _inner->step(dt);
    if (isStopped() || !_inner->isDone()) return;
    auto* interval = dynamic_cast<ActionInterval*>(_inner);
    // Duration and elapsed time belong to the finished pass, so both are read before the stop and
    // restart.
    float duration = _inner->getDuration();
    float excess = interval ? interval->getElapsed() - duration : 0.0f;
    _inner->stop();
    if (isStopped()) return;
    _inner->startWithTarget(_target);
    // An inner action of 1 second at 1.25 elapsed carries 0.25 into the new pass; an excess of a
    // full duration or more is dropped, so long steps lose time instead of catching up.
    if (excess > 0.0f && excess < duration) _inner->step(excess);
}

RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* back = _inner->reverse();
    return back ? create(back) : nullptr;
}

}  // namespace engine

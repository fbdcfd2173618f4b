/*
 * Drives function timers, member-function timers, per-frame updates and a queue of functions
 * handed over by other threads. _timers and _updates own the entries, while _targets holds, for
 * each target, raw pointers to its live entries and one paused flag they share. Cancelling marks
 * an entry dead and unlinks it from the record at once; sweep frees it at the end of a phase, so
 * callbacks may add and cancel entries while the loops run. Only the hand-over queue is locked, so
 * the other calls belong on the game thread.
 */
#include "engine/scheduler/scheduler.h"

#include <algorithm>

namespace engine {

// One timer: a keyed function or a member function of a Ref target.
struct Scheduler::Timer {
    void* target = nullptr;
    Ref* refTarget = nullptr;  // set for member-function timers, retained around the call
    MemberTimer selector = nullptr;
    std::string key;
    std::function<void(float)> fn;
    float interval = 0.0f;
    // Fires after the first one: 0 means one call, 2 means three.
    unsigned repeat = 0;
    float delay = 0.0f;
    float elapsed = 0.0f;
    unsigned fires = 0;
    // Frame of creation or of the last restart; runTimers skips the timer until _frame is greater.
    unsigned born = 0;
    bool dead = false;
    // True while the callback runs; schedule then makes a new timer instead of restarting this
    // one.
    bool firing = false;

    // Compares one kind of identity only, so findTimer first checks that both sides are of the
    // same kind.
    bool matches(const std::string& k, MemberTimer s) const { return selector ? selector == s : key == k; }
    void restart(const std::function<void(float)>& f, float i, unsigned r, float d, unsigned frame) {
        // Member-function timers pass nullptr here, which leaves fn as it is.
        if (f) fn = f;
        interval = i;
        repeat = r;
        delay = d;
        elapsed = 0.0f;
        fires = 0;
        born = frame;
    }
};

// A node's per-frame update.
struct Scheduler::UpdateEntry {
    Ref* target = nullptr;
    MemberTimer update = nullptr;
    unsigned born = 0;
    bool dead = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(const std::function<void(float)>& fn, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(fn, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::schedule(const std::function<void(float)>& fn, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!target || !fn) return;
    if (Timer* existing = findTimer(target, key, nullptr)) {
        if (!existing->firing) {
            // Restarting in place keeps the timer's position in _timers but discards the time and
            // fires counted so far.
            existing->restart(fn, interval, repeat, delay, _frame);
            recordFor(target, paused);
            return;
        }
        killTimer(existing);  // rescheduled inside its own callback: a fresh timer takes over
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->restart(fn, interval, repeat, delay, _frame);
    addTimer(std::move(timer), paused);
}

void Scheduler::schedule(MemberTimer selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, REPEAT_FOREVER, 0.0f, paused);
}

void Scheduler::schedule(MemberTimer selector, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused) {
    if (!target || !selector) return;
    if (Timer* existing = findTimer(target, std::string(), selector)) {
        if (!existing->firing) {
            existing->restart(nullptr, interval, repeat, delay, _frame);
            recordFor(target, paused);
            return;
        }
        // The running entry stays in _timers, dead, until the sweep; its successor joins at the
        // end and is first looked at in the next frame.
        killTimer(existing);
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->refTarget = target;
    timer->selector = selector;
    timer->restart(nullptr, interval, repeat, delay, _frame);
    addTimer(std::move(timer), paused);
}

void Scheduler::addTimer(std::unique_ptr<Timer> timer, bool paused) {
    // The raw pointer must be recorded before the move below empties timer.
    recordFor(timer->target, paused).timers.push_back(timer.get());
    _timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = findTimer(target, key, nullptr)) killTimer(timer);
}

void Scheduler::unschedule(MemberTimer selector, Ref* target) {
    if (Timer* timer = findTimer(target, std::string(), selector)) killTimer(timer);
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return findTimer(target, key, nullptr) != nullptr;
}

bool Scheduler::isScheduled(MemberTimer selector, Ref* target) const {
    return findTimer(target, std::string(), selector) != nullptr;
}

Scheduler::Timer* Scheduler::findTimer(void* target, const std::string& key, MemberTimer selector) const {
    auto it = _targets.find(target);
    if (it == _targets.end()) return nullptr;
    for (Timer* timer : it->second.timers) {
        if ((selector != nullptr) == (timer->selector != nullptr) && timer->matches(key, selector))
            return timer;
    }
    return nullptr;
}

// Takes the timer out of its target's record at once; the entry itself is swept after the timer phase.
void Scheduler::killTimer(Timer* timer) {
    if (timer->dead) return;
    timer->dead = true;
    _needsSweep = true;
    auto it = _targets.find(timer->target);
    if (it != _targets.end()) {
        auto& timers = it->second.timers;
        timers.erase(std::remove(timers.begin(), timers.end(), timer), timers.end());
    }
    dropRecordIfEmpty(timer->target);
}

void Scheduler::scheduleUpdate(MemberTimer update, Ref* target, bool paused) {
    if (!target || !update) return;
    TargetRecord& record = recordFor(target, paused);
    // An update already there keeps its member function, but recordFor has by now applied the new
    // paused flag.
    if (record.update) return;
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->update = update;
    entry->born = _frame;
    record.update = entry.get();
    _updates.push_back(std::move(entry));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    auto it = _targets.find(target);
    if (it == _targets.end() || !it->second.update) return;
    it->second.update->dead = true;
    it->second.update = nullptr;
    _needsSweep = true;
    dropRecordIfEmpty(target);
}

bool Scheduler::isUpdateScheduled(Ref* target) const {
    auto it = _targets.find(target);
    return it != _targets.end() && it->second.update;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    // Works on a copy because killTimer erases from the record's own list and, with the last
    // entry, may erase the record itself.
    std::vector<Timer*> timers = it->second.timers;
    for (Timer* timer : timers) killTimer(timer);
    // The cast pointer serves only as a lookup key, so a target that is not a Ref is not touched.
    unscheduleUpdate(static_cast<Ref*>(target));
}

void Scheduler::unscheduleAll() {
    // The keys are collected first, since unscheduling erases from _targets and would invalidate
    // an iterator over it.
    std::vector<void*> targets;
    for (auto& entry : _targets) targets.push_back(entry.first);
    for (void* target : targets) unscheduleAllForTarget(target);
}

// Finds or creates the record. The flag is set for the whole target, so scheduling one timer with
// paused false also resumes the target's other timers and its update.
Scheduler::TargetRecord& Scheduler::recordFor(void* target, bool paused) {
    TargetRecord& record = _targets[target];
    record.paused = paused;
    return record;
}

// The paused flag goes with the record: a target whose last entry is gone no longer counts as
// paused.
void Scheduler::dropRecordIfEmpty(void* target) {
    auto it = _targets.find(target);
    if (it != _targets.end() && it->second.timers.empty() && !it->second.update) _targets.erase(it);
}

void Scheduler::pauseTarget(void* target) {
    // A target with nothing scheduled has no record, so pausing it leaves no trace for timers
    // added later.
    auto it = _targets.find(target);
    if (it != _targets.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(void* target) {
    auto it = _targets.find(target);
    if (it != _targets.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    return isPausedTarget(target);
}

bool Scheduler::isPausedTarget(void* target) const {
    auto it = _targets.find(target);
    return it != _targets.end() && it->second.paused;
}

void Scheduler::runUpdates(float dt) {
    _inUpdatePhase = true;
    size_t count = _updates.size();  // updates scheduled during the phase wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        // A callback that schedules may make _updates reallocate; the entry itself does not move,
        // because the vector holds owning pointers.
        UpdateEntry* entry = _updates[i].get();
        if (entry->dead || entry->born >= _frame || isPausedTarget(entry->target)) continue;
        Ref* target = entry->target;
        MemberTimer update = entry->update;
        // Keeps the target alive until its callback returns, even if the callback drops the last
        // other reference.
        target->retain();
        (target->*update)(dt);
        target->release();
    }
    _inUpdatePhase = false;
    sweep();
}

void Scheduler::runTimers(float dt) {
    _inTimerPhase = true;
    size_t count = _timers.size();  // timers created during the phase wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Timer* timer = _timers[i].get();
        if (timer->dead || timer->born >= _frame || isPausedTarget(timer->target)) continue;
        timer->elapsed += dt;
        // The delay replaces the interval for the first fire only: with delay 2 and interval 1 the
        // timer is due after 2 seconds, then 1 second after each fire.
        float due = (timer->fires == 0 && timer->delay > 0.0f) ? timer->delay : timer->interval;
        if (timer->elapsed < due) continue;
        float accumulated = timer->elapsed;
        // Time beyond the due point is not carried over, and a timer fires at most once a frame.
        // With interval 1 and frames of 0.4 seconds, it fires in the third frame, passes 1.2 to
        // the callback and counts from 0 again.
        timer->elapsed = 0.0f;
        ++timer->fires;
        // fires already includes this call: with repeat 2 the third fire gives 3 > 2 and is the
        // last.
        bool last = timer->repeat != REPEAT_FOREVER && timer->fires > timer->repeat;
        if (last) killTimer(timer);  // a last fire may schedule its own key again as a fresh timer
        timer->firing = true;
        if (timer->refTarget) {
            Ref* target = timer->refTarget;
            MemberTimer selector = timer->selector;
            target->retain();
            (target->*selector)(accumulated);
            target->release();
        } else {
            std::function<void(float)> fn = timer->fn;  // the callback may replace or drop its timer
            fn(accumulated);
        }
        timer->firing = false;
    }
    _inTimerPhase = false;
    sweep();
}

void Scheduler::sweep() {
    // Erasing shifts the vectors that the phase loops index, so it waits until neither phase is
    // running. One sweep clears both lists, whichever phase ended.
    if (!_needsSweep || _inTimerPhase || _inUpdatePhase) return;
    _needsSweep = false;
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const auto& t) { return t->dead; }),
                  _timers.end());
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const auto& u) { return u->dead; }),
                   _updates.end());
}

void Scheduler::performInGameThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(_handOverMutex);
    _handOver.push_back(std::move(fn));
}

size_t Scheduler::getPendingHandOverCount() const {
    std::lock_guard<std::mutex> lock(_handOverMutex);
    return _handOver.size();
}

void Scheduler::runHandOver() {
    // The queue is swapped out under the lock and run without it, so a function may call
    // performInGameThread without deadlock; what it adds waits for the next runHandOver.
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(_handOverMutex);
        batch.swap(_handOver);
    }
    for (auto& fn : batch) fn();
}

void Scheduler::resetForTest() {
    _targets.clear();
    _timers.clear();
    _updates.clear();
    _needsSweep = false;
    // Entries made now are born in frame 0 and stay idle until beginFrame passes a higher number.
    _frame = 0;
    std::lock_guard<std::mutex> lock(_handOverMutex);
    _handOver.clear();
}

}  // namespace engine

#pragma once

#include <climits>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/ref.h"

namespace engine {

// A member function of a Ref subclass taking the elapsed seconds, as timers and per-frame updates call it.
using MemberTimer = void (Ref::*)(float);

// Casts a member function of a Ref subclass to a MemberTimer.
template <class T>
MemberTimer memberTimer(void (T::*method)(float)) {
    return static_cast<MemberTimer>(method);
}

// Runs per-frame updates, timers and the hand-over queue of the game thread. Entries made in frame F are
// first processed in frame F + 1; targets are never retained beyond a callback.
class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Keyed function timers on any target (a node or a plain object).
    void schedule(const std::function<void(float)>& fn, void* target, float interval, bool paused,
                  const std::string& key);
    void schedule(const std::function<void(float)>& fn, void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    // Member-function timers on Ref targets.
    void schedule(MemberTimer selector, Ref* target, float interval, bool paused);
    void schedule(MemberTimer selector, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused);
    void unschedule(const std::string& key, void* target);
    void unschedule(MemberTimer selector, Ref* target);
    bool isScheduled(const std::string& key, void* target) const;
    bool isScheduled(MemberTimer selector, Ref* target) const;

    // The per-frame update of a target; scheduling it twice keeps one entry.
    void scheduleUpdate(MemberTimer update, Ref* target, bool paused);
    void unscheduleUpdate(Ref* target);
    bool isUpdateScheduled(Ref* target) const;

    // Timers and update of the target.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Thread-safe: fn runs on the game thread in the hand-over phase of a later frame, in queue order.
    void performInGameThread(std::function<void()> fn);
    size_t getPendingHandOverCount() const;

    // Frame phases, called by the director in this order after beginFrame.
    void beginFrame(unsigned frame) { _frame = frame; }
    void runUpdates(float dt);
    void runTimers(float dt);
    void runHandOver();

    // Empties everything, the hand-over queue included.
    void resetForTest();

private:
    struct Timer;
    struct UpdateEntry;
    struct TargetRecord {
        bool paused = false;
        std::vector<Timer*> timers;
        UpdateEntry* update = nullptr;
    };

    void addTimer(std::unique_ptr<Timer> timer, bool paused);
    Timer* findTimer(void* target, const std::string& key, MemberTimer selector) const;
    void killTimer(Timer* timer);
    TargetRecord& recordFor(void* target, bool paused);
    void dropRecordIfEmpty(void* target);
    bool isPausedTarget(void* target) const;
    void sweep();

    unsigned _frame = 0;
    bool _inTimerPhase = false;
    bool _inUpdatePhase = false;
    std::vector<std::unique_ptr<Timer>> _timers;         // creation order
    std::vector<std::unique_ptr<UpdateEntry>> _updates;  // scheduling order
    std::unordered_map<void*, TargetRecord> _targets;
    bool _needsSweep = false;

    mutable std::mutex _handOverMutex;
    std::deque<std::function<void()>> _handOver;
};

}  // namespace engine

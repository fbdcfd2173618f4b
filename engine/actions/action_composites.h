#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/action_interval.h"
#include "engine/base/vector.h"

namespace engine {

// Runs its children one after another. The duration is the sum of the children's, taken from them until the
// sequence starts; zero-length children run as soon as their start time is reached.
class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c, nullptr): the list ends at the first null.
    template <class... A>
    static Sequence* create(A... actions) {
        return createFromList({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    bool init(const Vector<FiniteTimeAction*>& actions);

    float getDuration() const override;
    void setDuration(float) override {}
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;
    const Vector<FiniteTimeAction*>& getActions() const { return _actions; }

private:
    enum class ChildState : char { WAITING, RUNNING, DONE };
    static Sequence* createFromList(std::initializer_list<FiniteTimeAction*> actions);

    Vector<FiniteTimeAction*> _actions;
    std::vector<float> _durations;
    std::vector<ChildState> _states;
    bool _started = false;
};

// Runs its children together; each gets min(1, elapsed / its duration). Lasts as long as its longest child.
class Spawn : public ActionInterval {
public:
    template <class... A>
    static Spawn* create(A... actions) {
        return createFromList({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    bool init(const Vector<FiniteTimeAction*>& actions);

    float getDuration() const override;
    void setDuration(float) override {}
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    static Spawn* createFromList(std::initializer_list<FiniteTimeAction*> actions);

    Vector<FiniteTimeAction*> _actions;
    std::vector<float> _durations;
    std::vector<bool> _done;
    bool _started = false;
};

// Runs its inner action n times; every pass that completes within a step gets update(1), a stop and a
// restart, so an instant inner action runs exactly n times. n <= 0 completes at once without running it.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, int times);
    bool init(FiniteTimeAction* action, int times);
    ~Repeat() override;

    float getDuration() const override;
    void setDuration(float) override {}
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return _inner; }

private:
    FiniteTimeAction* _inner = nullptr;
    int _times = 0;
    int _passes = 0;
    float _innerDuration = 0.0f;
    bool _innerRunning = false;
    bool _started = false;
};

// Runs its inner action again and again, never done. A finished pass restarts with the excess time carried
// into the new pass; at most one pass completes per step, so a zero-length inner action runs once a frame.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return _inner; }

private:
    FiniteTimeAction* _inner = nullptr;
};

}  // namespace engine

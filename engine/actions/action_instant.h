#pragma once

#include <functional>

#include "engine/actions/action.h"

namespace engine {

// An action of no duration: its first step applies update(1) and it is done. Subclasses override update,
// clone and reverse (the game's own callback actions do).
class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override { return true; }
    void setDuration(float) override {}

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;
};

// Calls a function once.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& fn);
    bool init(const std::function<void()>& fn);

    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void setFunction(const std::function<void()>& fn) { _fn = fn; }

private:
    std::function<void()> _fn;
};

// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;
};

// Hides the target.
class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;
};

// Removes the target from its parent during the action step.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float t) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

private:
    bool _cleanup = true;
};

}  // namespace engine

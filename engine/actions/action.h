#pragma once

#include <new>
#include <utility>

#include "engine/base/ref.h"

namespace engine {

class Node;

// Something done to a node over time. The action manager runs the very object passed to runAction: it sets
// the target at once, calls startWithTarget at the first step and removes the action when it is done.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A deep copy (callbacks copied); never running.
    virtual Action* clone() const = 0;
    // The opposite action, or null (with a log line) when there is none.
    virtual Action* reverse() const = 0;

    // Reads the start values from the target; called again for every fresh pass.
    virtual void startWithTarget(Node* target);
    // Ends the action; composites stop their running children. The action may be started again later.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t (0 start, 1 end; eases may overshoot).
    virtual void update(float t) = 0;

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    // True from stop() until the next startWithTarget; composites test it after every child step.
    bool isStopped() const { return _stopped; }

protected:
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
    bool _stopped = false;

private:
    friend class ActionManager;
    bool _managed = false;  // run by the action manager right now
};

// An action of known duration; leaf actions take setDuration, composites derive theirs from their children.
class FiniteTimeAction : public Action {
public:
    virtual float getDuration() const { return _duration; }
    virtual void setDuration(float duration) { _duration = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float _duration = 0.0f;
};

// Two-phase creation for actions set up by initWithDuration(...): null when it fails, else autoreleased.
template <class T, class... A>
T* createWithDuration(A&&... args) {
    T* action = new (std::nothrow) T();
    if (!action) return nullptr;
    if (!action->initWithDuration(std::forward<A>(args)...)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

}  // namespace engine

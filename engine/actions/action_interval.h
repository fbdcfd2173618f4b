#pragma once

#include "engine/actions/action.h"
#include "engine/base/geometry.h"

namespace engine {

// An action that runs over a duration: each step adds dt to the elapsed time and applies
// elapsed / duration, clamped to 0..1; it is done once the elapsed time reaches the duration.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return _elapsed; }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    float _elapsed = 0.0f;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float t) override;
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

// Moves the target by a delta from where it stands at the start of each pass.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    const Vec2& getDelta() const { return _delta; }

protected:
    Vec2 _delta;
    Vec2 _start;
};

// Moves the target to a position; the delta is taken at the start of each pass.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    MoveTo* reverse() const override;
    const Vec2& getEndPosition() const { return _end; }

private:
    Vec2 _end;
};

}  // namespace engine

#pragma once

#include "engine/actions/action_interval.h"
#include "engine/base/geometry.h"

namespace engine {

class Node;

// Moves the target along a path given as an offset from its position at the first step.
class PathAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    virtual Vec2 offsetAt(float t) const = 0;
    const Vec2& getStartPosition() const { return _startPosition; }

private:
    Vec2 _startPosition;
};

// Hops by a delta: x moves evenly, y adds `jumps` arcs of the given height.
class JumpBy : public PathAction {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    Vec2 offsetAt(float t) const override;

    Vec2 _delta;
    float _height = 0;
    int _jumps = 0;
};

// Hops to a fixed position: the delta is the target minus the start.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    JumpTo* reverse() const override;

private:
    Vec2 _endPosition;
};

// A cubic Bézier path: end point and two control points.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// Follows the curve from the start position through control points given relative to it.
class BezierBy : public PathAction {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    // Re-targets the action before it runs.
    bool initWithDuration(float duration, const BezierConfig& config);
    const BezierConfig& getBezierConfig() const { return _config; }

    BezierBy* clone() const override;
    BezierBy* reverse() const override;

protected:
    Vec2 offsetAt(float t) const override;

    BezierConfig _config;
    // The relative curve in use; BezierTo derives it from its absolute points at the start.
    BezierConfig _path;
};

// Follows the curve through absolute points, made relative to the start position at the first step.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    BezierTo* clone() const override;
    BezierTo* reverse() const override;
};

}  // namespace engine

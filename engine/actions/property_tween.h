#pragma once

#include "engine/actions/action_interval.h"
#include "engine/base/geometry.h"

namespace engine {

class Node;

// Drives up to three float properties of the target linearly from their values at the first step to end
// values that each kind derives from its parameters: a fixed target (To) or the start and a delta (By).
class PropertyTween : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    virtual Vec3 read(const Node& target) const = 0;
    virtual void write(Node& target, const Vec3& values) const = 0;
    // The end values: by default the parameters themselves, the target of a To action.
    virtual Vec3 endFrom(const Vec3& start) const;

    // The action's parameters: the target values, a delta or factors.
    Vec3 _values;

private:
    Vec3 _start;
    Vec3 _end;
};

}  // namespace engine

#pragma once

#include "engine/actions/action_interval.h"

namespace engine {

class Node;

// Turns the target in depth, as a camera orbiting it would see it: each step sets the target's extra
// transform to a rotation about its vertical axis by angleZ + deltaAngleZ * t and about its horizontal axis
// by angleX + deltaAngleX * t (degrees). The radius only sets the perspective distance, which a flat
// picture does not show. The last rotation stays set when the action ends.
class OrbitCamera : public ActionInterval {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ,
                               float deltaAngleZ, float angleX, float deltaAngleX);
    bool initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    OrbitCamera* clone() const override;
    // The same turn played backwards, from where this one ends.
    OrbitCamera* reverse() const override;

    float getRadius() const { return _radius; }
    float getDeltaRadius() const { return _deltaRadius; }
    float getAngleZ() const { return _angleZ; }
    float getDeltaAngleZ() const { return _deltaAngleZ; }
    float getAngleX() const { return _angleX; }
    float getDeltaAngleX() const { return _deltaAngleX; }
    // The progress of the last step, 0 before the first.
    float getProgress() const { return _progress; }
    float getCurrentAngleZ() const { return _angleZ + _deltaAngleZ * _progress; }
    float getCurrentAngleX() const { return _angleX + _deltaAngleX * _progress; }

private:
    float _radius = 0;
    float _deltaRadius = 0;
    float _angleZ = 0;
    float _deltaAngleZ = 0;
    float _angleX = 0;
    float _deltaAngleX = 0;
    float _progress = 0;
};

}  // namespace engine

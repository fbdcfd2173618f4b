#pragma once

#include "engine/actions/property_tween.h"

namespace engine {

class Node;

// Scales x and y to fixed values.
class ScaleTo : public PropertyTween {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    // Re-targets the action before it runs.
    bool initWithDuration(float duration, float scale);
    bool initWithDuration(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;

protected:
    Vec3 read(const Node& target) const override;
    void write(Node& target, const Vec3& values) const override;
};

// Multiplies the start scale by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

protected:
    Vec3 endFrom(const Vec3& start) const override;
};

// Turns the rotation skews (x and y, clockwise degrees) or the 3D angles, straight to the target
// without looking for the shorter way round.
class RotateTo : public PropertyTween {
public:
    static RotateTo* create(float duration, float degrees);
    static RotateTo* create(float duration, float degreesX, float degreesY);
    static RotateTo* create(float duration, const Vec3& angles3D);
    bool initWithDuration(float duration, float degreesX, float degreesY);
    bool initWithDuration(float duration, const Vec3& angles3D);

    RotateTo* clone() const override;
    RotateTo* reverse() const override;

protected:
    Vec3 read(const Node& target) const override;
    void write(Node& target, const Vec3& values) const override;

    bool _is3D = false;
};

// Turns the rotation skews or the 3D angles by a delta.
class RotateBy : public RotateTo {
public:
    static RotateBy* create(float duration, float degrees);
    static RotateBy* create(float duration, float degreesX, float degreesY);
    static RotateBy* create(float duration, const Vec3& angles3D);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;

protected:
    Vec3 endFrom(const Vec3& start) const override;
};

// Skews x and y (degrees) to fixed values.
class SkewTo : public PropertyTween {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    bool initWithDuration(float duration, float skewX, float skewY);

    SkewTo* clone() const override;
    SkewTo* reverse() const override;

protected:
    Vec3 read(const Node& target) const override;
    void write(Node& target, const Vec3& values) const override;
};

// Skews x and y by a delta.
class SkewBy : public SkewTo {
public:
    static SkewBy* create(float duration, float deltaX, float deltaY);

    SkewBy* clone() const override;
    SkewBy* reverse() const override;

protected:
    Vec3 endFrom(const Vec3& start) const override;
};

}  // namespace engine

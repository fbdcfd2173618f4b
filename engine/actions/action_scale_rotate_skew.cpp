/*
 * Supplies the scale, rotation and skew kinds of the property tween. Each To class packs its
 * parameters into _values and defines how its node properties are read and written; on start the
 * base class reads the current values and asks endFrom for the end, then each update writes a
 * blend of the two. To classes keep the default endFrom, which returns _values, while By classes
 * inherit init, read and write and override endFrom to combine _values with the start. Clones and
 * reverses are built from duration and parameters alone, so they carry nothing of a run in
 * progress.
 */
#include "engine/actions/action_scale_rotate_skew.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"

namespace engine {

// Scale

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createWithDuration<ScaleTo>(duration, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createWithDuration<ScaleTo>(duration, scaleX, scaleY);
}

// One scale fills both axes through the two-axis overload, so _values is set in a single place.
bool ScaleTo::initWithDuration(float duration, float scale) {
    return initWithDuration(duration, scale, scale);
}

// ScaleBy inherits this, and there the same two numbers are factors. If the base init fails,
// _values keeps its earlier content.
bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _values = Vec3(scaleX, scaleY, 0);
    return true;
}

ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(getDuration(), _values.x, _values.y);
}

// A target scale does not tell where the action began, so there is nothing to build a reverse
// from. Callers must be ready for null.
ScaleTo* ScaleTo::reverse() const {
    log("ScaleTo has no reverse");
    return nullptr;
}

// The third component is 0 here and in the end values, so it stays 0 through the blend and write
// ignores it.
Vec3 ScaleTo::read(const Node& target) const {
    return Vec3(target.getScaleX(), target.getScaleY(), 0);
}

void ScaleTo::write(Node& target, const Vec3& values) const {
    target.setScaleX(values.x);
    target.setScaleY(values.y);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return createWithDuration<ScaleBy>(duration, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createWithDuration<ScaleBy>(duration, scaleX, scaleY);
}

ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(getDuration(), _values.x, _values.y);
}

ScaleBy* ScaleBy::reverse() const {
    return ScaleBy::create(getDuration(), 1 / _values.x, 1 / _values.y);
}

// Start scale (2, 3) with factors (1.5, 2) ends at (3, 6); a factor of 1 leaves its axis alone.
Vec3 ScaleBy::endFrom(const Vec3& start) const {
    return Vec3(start.x * _values.x, start.y * _values.y, 0);
}

// Rotate

RotateTo* RotateTo::create(float duration, float degrees) {
    return createWithDuration<RotateTo>(duration, degrees, degrees);
}

RotateTo* RotateTo::create(float duration, float degreesX, float degreesY) {
    return createWithDuration<RotateTo>(duration, degreesX, degreesY);
}

RotateTo* RotateTo::create(float duration, const Vec3& angles3D) {
    return createWithDuration<RotateTo>(duration, angles3D);
}

bool RotateTo::initWithDuration(float duration, float degreesX, float degreesY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _values = Vec3(degreesX, degreesY, 0);
    // Set on every init, so initialising a 3D action again with two angles switches it back to the
    // rotation skews.
    _is3D = false;
    return true;
}

bool RotateTo::initWithDuration(float duration, const Vec3& angles3D) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _values = angles3D;
    _is3D = true;
    return true;
}

// The mode travels through the choice of overload: the two-angle one would drop z and turn a 3D
// action into a flat one.
RotateTo* RotateTo::clone() const {
    return _is3D ? RotateTo::create(getDuration(), _values)
                 : RotateTo::create(getDuration(), _values.x, _values.y);
}

RotateTo* RotateTo::reverse() const {
    log("RotateTo has no reverse");
    return nullptr;
}

// Must pick the same properties as write, or the blend would start from values that belong to the
// other mode.
Vec3 RotateTo::read(const Node& target) const {
    if (_is3D) return target.getRotation3D();
    return Vec3(target.getRotationSkewX(), target.getRotationSkewY(), 0);
}

void RotateTo::write(Node& target, const Vec3& values) const {
    if (_is3D) {
        target.setRotation3D(values);
        return;
    }
    target.setRotationSkewX(values.x);
    target.setRotationSkewY(values.y);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createWithDuration<RotateBy>(duration, degrees, degrees);
}

RotateBy* RotateBy::create(float duration, float degreesX, float degreesY) {
    return createWithDuration<RotateBy>(duration, degreesX, degreesY);
}

RotateBy* RotateBy::create(float duration, const Vec3& angles3D) {
    return createWithDuration<RotateBy>(duration, angles3D);
}

RotateBy* RotateBy::clone() const {
    return _is3D ? RotateBy::create(getDuration(), _values)
                 : RotateBy::create(getDuration(), _values.x, _values.y);
}

// Run from where this action ended, the negated delta leads back to its start.
RotateBy* RotateBy::reverse() const {
    return _is3D ? RotateBy::create(getDuration(), -_values)
                 : RotateBy::create(getDuration(), -_values.x, -_values.y);
}

// Sums are not wrapped: a start of 350 with a delta of 20 ends at 370, so the node turns 20
// degrees forward rather than back to 10. In the two-angle mode z is 0 + 0.
Vec3 RotateBy::endFrom(const Vec3& start) const {
    return start + _values;
}

// Skew

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return createWithDuration<SkewTo>(duration, skewX, skewY);
}

bool SkewTo::initWithDuration(float duration, float skewX, float skewY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _values = Vec3(skewX, skewY, 0);
    return true;
}

SkewTo* SkewTo::clone() const {
    return SkewTo::create(getDuration(), _values.x, _values.y);
}

SkewTo* SkewTo::reverse() const {
    log("SkewTo has no reverse");
    return nullptr;
}

// Paired with write below: both use x and y only, and z stays 0.
Vec3 SkewTo::read(const Node& target) const {
    return Vec3(target.getSkewX(), target.getSkewY(), 0);
}

void SkewTo::write(Node& target, const Vec3& values) const {
    target.setSkewX(values.x);
    target.setSkewY(values.y);
}

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    return createWithDuration<SkewBy>(duration, deltaX, deltaY);
}

SkewBy* SkewBy::clone() const {
    return SkewBy::create(getDuration(), _values.x, _values.y);
}

SkewBy* SkewBy::reverse() const {
    return SkewBy::create(getDuration(), -_values.x, -_values.y);
}

// The delta is added, not multiplied as in ScaleBy: a start skew of 10 with a delta of -15 ends at
// -5.
Vec3 SkewBy::endFrom(const Vec3& start) const {
    return start + _values;
}

}  // namespace engine

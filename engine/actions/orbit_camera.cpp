/*
 * Turns a node by rebuilding its extra transform from two angles that advance linearly with
 * progress. Init stores the parameters, start rewinds the progress, and each update records the
 * new progress before it asks the current-angle getters, which compute from it. The radius values
 * are stored and passed on to copies but take no part in the matrix.
 */
#include "engine/actions/orbit_camera.h"

#include "engine/base/mat4.h"
#include "engine/scene/node.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180;

}  // namespace

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX) {
    return createWithDuration<OrbitCamera>(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX,
                                           deltaAngleX);
}

bool OrbitCamera::initWithDuration(float duration, float radius, float deltaRadius, float angleZ,
                                   float deltaAngleZ, float angleX, float deltaAngleX) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _radius = radius;
    _deltaRadius = deltaRadius;
    _angleZ = angleZ;
    _deltaAngleZ = deltaAngleZ;
    _angleX = angleX;
    _deltaAngleX = deltaAngleX;
    _progress = 0;
    return true;
}

void OrbitCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // When the action is started again, the getters report the starting angles until the first
    // update.
    _progress = 0;
}

void OrbitCamera::update(float t) {
    _progress = t;
    Node* target = getTarget();
    if (target == nullptr) return;
    // A start angle of 10 with a delta of 90 gives 55 degrees at t = 0.5, converted here to
    // radians.
    const Mat4 turn = Mat4::createRotationY(getCurrentAngleZ() * kRadiansPerDegree) *
                      Mat4::createRotationX(getCurrentAngleX() * kRadiansPerDegree);
    target->setExtraTransform(&turn);
}

OrbitCamera* OrbitCamera::clone() const {
    return OrbitCamera::create(getDuration(), _radius, _deltaRadius, _angleZ, _deltaAngleZ, _angleX,
                               _deltaAngleX);
}

// A turn from 30 by 60 becomes one from 90 by -60.
OrbitCamera* OrbitCamera::reverse() const {
    return OrbitCamera::create(getDuration(), _radius + _deltaRadius, -_deltaRadius, _angleZ + _deltaAngleZ,
                               -_deltaAngleZ, _angleX + _deltaAngleX, -_deltaAngleX);
}

}  // namespace engine

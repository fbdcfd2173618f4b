/*
 * Runs the shared tween: start samples the node and fixes both ends, and each update writes the
 * straight-line blend between them.
 */
#include "engine/actions/property_tween.h"

#include "engine/scene/node.h"

namespace engine {

void PropertyTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = read(*target);
    _end = endFrom(_start);
}

void PropertyTween::update(float t) {
    Node* target = getTarget();
    if (target == nullptr) return;
    // Computed from the stored start each time, so rounding does not build up over the steps.
    write(*target, _start + (_end - _start) * t);
}

Vec3 PropertyTween::endFrom(const Vec3&) const {
    return _values;
}

}  // namespace engine

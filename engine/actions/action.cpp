/*
 * Records a run's target and the stopped flag that composites test.
 */
#include "engine/actions/action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
    _stopped = false;
}

void Action::stop() {
    _stopped = true;
}

}  // namespace engine

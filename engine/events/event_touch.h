/*
 * Carries a touch phase and the touches it applies to as one TOUCH event, which reads as BEGAN
 * with no touches until the setters run.
 */
#pragma once

#include <vector>

#include "engine/events/event.h"

namespace engine {

class Touch;

// One phase of one or more touches.
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}

    EventCode getEventCode() const { return _code; }
    void setEventCode(EventCode code) { _code = code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    EventCode _code = EventCode::BEGAN;
    // Copied pointers, not retained here: each Touch must outlive its use through this list.
    std::vector<Touch*> _touches;
};

}  // namespace engine

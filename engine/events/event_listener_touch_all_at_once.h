/*
 * Holds four callbacks, one per touch phase, each given a vector of touches rather than a single
 * touch. The constructor hands the base class the type and shared ID; this class remembers nothing
 * between phases.
 */
#pragma once

#include <functional>
#include <vector>

#include "engine/events/event_listener.h"

namespace engine {

class Event;
class Touch;

// Gets every touch of an event that no one-by-one listener swallowed.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static const char* const LISTENER_ID;

    static EventListenerTouchAllAtOnce* create();
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID) {}
    bool init() { return true; }

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
};

}  // namespace engine

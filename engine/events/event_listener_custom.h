/*
 * Declares the listener for named events; its ID is the event name, which is how the dispatcher
 * finds it.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/events/event_listener.h"

namespace engine {

class EventCustom;

// Receives the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       const std::function<void(EventCustom*)>& fn);
    EventListenerCustom() : EventListener(Type::CUSTOM, std::string()) {}
    bool init(const std::string& eventName, const std::function<void(EventCustom*)>& fn);

    // May be empty: the dispatcher then passes over this listener and goes on.
    std::function<void(EventCustom*)> onEvent;
};

}  // namespace engine

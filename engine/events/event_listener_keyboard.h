/*
 * Holds one callback for key presses and one for releases, each given the key code and the event;
 * the constructor marks the listener with the type and ID its kind shares.
 */
#pragma once

#include <functional>

#include "engine/events/event_keyboard.h"
#include "engine/events/event_listener.h"

namespace engine {

// Gets every key press and release (no claiming).
class EventListenerKeyboard : public EventListener {
public:
    static const char* const LISTENER_ID;

    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}
    bool init() { return true; }

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine

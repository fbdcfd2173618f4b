/*
 * Defines the event that carries one key change to keyboard listeners. Key and direction are fixed
 * at construction, and the dispatcher uses the direction to choose between a listener's pressed
 * and released callbacks.
 */
#pragma once

#include "engine/events/event.h"

namespace engine {

// A key pressed or released; the phone's back key is the escape key.
class EventKeyboard : public Event {
public:
    enum class KeyCode {
        KEY_NONE = 0,
        KEY_PAUSE = 1,
        KEY_SCROLL_LOCK = 2,
        KEY_PRINT = 3,
        KEY_SYSREQ = 4,
        KEY_BREAK = 5,
        KEY_ESCAPE = 6,
        // An alias with the same value, 6, so the two names compare equal and cannot both be case
        // labels in one switch.
        KEY_BACK = KEY_ESCAPE,
        KEY_BACKSPACE = 7,
        KEY_TAB = 8,
        KEY_BACK_TAB = 9,
        KEY_RETURN = 10,
        KEY_CAPS_LOCK = 11,
        KEY_SHIFT = 12,
        KEY_CTRL = 13,
        KEY_ALT = 14,
        KEY_MENU = 15,
        KEY_HYPER = 16,
        KEY_INSERT = 17,
        KEY_HOME = 18,
        KEY_PG_UP = 19,
        KEY_DELETE = 20,
        KEY_END = 21,
        KEY_PG_DOWN = 22,
        KEY_LEFT_ARROW = 23,
        KEY_RIGHT_ARROW = 24,
        KEY_UP_ARROW = 25,
        KEY_DOWN_ARROW = 26,
        KEY_SPACE = 59,
        KEY_ENTER = 164,
    };

    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), _code(code), _pressed(pressed) {}

    KeyCode getKeyCode() const { return _code; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _code;
    bool _pressed;
};

}  // namespace engine

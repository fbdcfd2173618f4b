#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "input_script.h"

// Turns the desktop's pointers into the phone's fingers, as input events in frame pixels: the left mouse
// button is finger 1, the right button held together with it finger 2 (the left finger then stays where it
// was, so two-finger gestures can be made), and each finger of a touch screen a finger of its own.
class PointerTouches {
public:
    using Event = InputScript::Event;
    enum class Button { LEFT, RIGHT };

    // The pointer ids handed to the view: the mouse's two fingers, then touch-screen fingers from
    // kFirstFinger.
    static constexpr long kLeftId = 1;
    static constexpr long kRightId = 2;
    static constexpr long kFirstFinger = 10;

    void press(Button button, float x, float y, std::vector<Event>& out);
    // A release outside the window ends the finger as cancelled.
    void release(Button button, float x, float y, bool insideWindow, std::vector<Event>& out);
    void motion(float x, float y, std::vector<Event>& out);

    // A touch-screen finger by the platform's id: DOWN, MOVE or UP.
    void finger(InputScript::Kind kind, int64_t fingerId, float x, float y, std::vector<Event>& out);

    // Every finger still down is cancelled (the window lost the player).
    void cancelAll(std::vector<Event>& out);

private:
    void emit(InputScript::Kind kind, long id, float x, float y, std::vector<Event>& out);

    bool _left = false;
    bool _right = false;
    float _x = 0.0f;  // where the mouse's moving finger was last
    float _y = 0.0f;
    std::map<int64_t, long> _fingers;  // touch-screen finger -> pointer id, while down
    long _nextFinger = kFirstFinger;
};

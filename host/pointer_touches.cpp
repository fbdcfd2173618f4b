/*
 * Turns mouse and touch-screen input into finger events appended to the caller's list. The flags
 * for the two buttons and the map of fingers record what is down, so moves and releases without a
 * matching press produce nothing.
 */
#include "pointer_touches.h"

using Kind = InputScript::Kind;

void PointerTouches::emit(Kind kind, long id, float x, float y, std::vector<Event>& out) {
    out.push_back(Event{0.0, kind, id, x, y});
}

void PointerTouches::press(Button button, float x, float y, std::vector<Event>& out) {
    _x = x;
    _y = y;
    if (button == Button::LEFT && !_left) {
        _left = true;
        // The right button counts only while the left is held; alone it starts no finger.
        emit(Kind::DOWN, kLeftId, x, y, out);
    } else if (button == Button::RIGHT && _left && !_right) {
        _right = true;
        emit(Kind::DOWN, kRightId, x, y, out);
    }
}

void PointerTouches::release(Button button, float x, float y, bool insideWindow, std::vector<Event>& out) {
    bool* held = button == Button::LEFT ? &_left : &_right;
    if (!*held) return;
    *held = false;
    long id = button == Button::LEFT ? kLeftId : kRightId;
    // The left finger was left behind while the right one moved: it lifts where it stayed.
    bool stayed = button == Button::LEFT && _right;
    emit(insideWindow ? Kind::UP : Kind::CANCEL, id, stayed ? _x : x, stayed ? _y : y, out);
    // With the right finger still down, the stored point stays as it is. Press both at (10,10),
    // move to (50,10) and release left: finger 1 lifts at (10,10).
    if (!stayed) {
        _x = x;
        _y = y;
    }
}

void PointerTouches::motion(float x, float y, std::vector<Event>& out) {
    // The stored point is not updated here, because it marks where the left finger rests.
    if (_right) {
        emit(Kind::MOVE, kRightId, x, y, out);
        return;
    }
    if (!_left) return;
    _x = x;
    _y = y;
    emit(Kind::MOVE, kLeftId, x, y, out);
}

void PointerTouches::finger(Kind kind, int64_t fingerId, float x, float y, std::vector<Event>& out) {
    auto it = _fingers.find(fingerId);
    if (kind == Kind::DOWN) {
        if (it != _fingers.end()) return;
        // Pointer ids count upwards and are not reused, even when the platform repeats a finger
        // id.
        it = _fingers.emplace(fingerId, _nextFinger++).first;
    } else if (it == _fingers.end()) {
        return;
    }
    emit(kind, it->second, x, y, out);
    if (kind == Kind::UP) _fingers.erase(it);
}

void PointerTouches::cancelAll(std::vector<Event>& out) {
    if (_right) emit(Kind::CANCEL, kRightId, _x, _y, out);
    if (_left) emit(Kind::CANCEL, kLeftId, _x, _y, out);
    _left = _right = false;
    for (const auto& finger : _fingers) emit(Kind::CANCEL, finger.second, _x, _y, out);
    _fingers.clear();
}

#pragma once

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

// One finger on the screen, in design points with the origin at the bottom left. Ids start at 1 and are
// reused after the touch ends.
class Touch : public Ref {
public:
    Touch(int id, const Vec2& location)
        : _id(id), _location(location), _previous(location), _start(location) {}

    int getID() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }
    // The next location of the same touch.
    void moveTo(const Vec2& location) {
        _previous = _location;
        _location = location;
    }

private:
    int _id;
    Vec2 _location;
    Vec2 _previous;
    Vec2 _start;
};

// A touch as the platform or a test hands it in: id and design-point position.
struct TouchPoint {
    int id;
    float x;
    float y;
};

}  // namespace engine

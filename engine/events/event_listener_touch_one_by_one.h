#pragma once

#include <functional>
#include <vector>

#include "engine/events/event_listener.h"

namespace engine {

class Event;
class Touch;

// Asked touch by touch: onTouchBegan returning true claims the touch, whose later phases then come here.
// A swallowing listener hides the touches it claims from the listeners after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static const char* const LISTENER_ID;

    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}
    bool init() { return true; }

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }
    bool hasClaimed(const Touch* touch) const;
    void claim(Touch* touch) { _claimedTouches.push_back(touch); }
    void unclaim(const Touch* touch);

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool _swallowTouches = false;
    std::vector<const Touch*> _claimedTouches;
};

}  // namespace engine

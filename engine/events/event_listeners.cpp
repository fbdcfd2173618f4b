/*
 * Defines the shared IDs and factory functions of the listener kinds and the claim bookkeeping of
 * the one-by-one touch listener. Three kinds use one fixed ID per class, while a custom listener
 * takes its event name as its ID. The create functions all go through engine::create.
 */
#include <algorithm>

#include "engine/events/event_listener_custom.h"
#include "engine/events/event_listener_keyboard.h"
#include "engine/events/event_listener_touch_all_at_once.h"
#include "engine/events/event_listener_touch_one_by_one.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& fn) {
    return engine::create<EventListenerCustom>(eventName, fn);
}

bool EventListenerCustom::init(const std::string& eventName, const std::function<void(EventCustom*)>& fn) {
    setListenerID(eventName);
    onEvent = fn;
    return true;
}

const char* const EventListenerTouchOneByOne::LISTENER_ID = "__engine_touch_one_by_one";

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return engine::create<EventListenerTouchOneByOne>();
}

// Compares addresses, not touch IDs, which are reused after a touch ends.
bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(_claimedTouches.begin(), _claimedTouches.end(), touch) != _claimedTouches.end();
}

void EventListenerTouchOneByOne::unclaim(const Touch* touch) {
    // std::remove moves the kept pointers to the front and erase cuts off the tail, so a touch
    // claimed twice goes entirely and an unclaimed one changes nothing.
    _claimedTouches.erase(std::remove(_claimedTouches.begin(), _claimedTouches.end(), touch),
                          _claimedTouches.end());
}

const char* const EventListenerTouchAllAtOnce::LISTENER_ID = "__engine_touch_all_at_once";

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return engine::create<EventListenerTouchAllAtOnce>();
}

const char* const EventListenerKeyboard::LISTENER_ID = "__engine_keyboard";

EventListenerKeyboard* EventListenerKeyboard::create() {
    return engine::create<EventListenerKeyboard>();
}

}  // namespace engine

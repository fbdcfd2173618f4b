#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/events/event_keyboard.h"
#include "engine/events/event_touch.h"
#include "engine/events/touch.h"

namespace engine {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class Node;

// Delivers touches, keys and custom events to listeners in listener order: fixed priorities below zero
// (ascending), scene-graph listeners in reverse draw order, fixed priorities above zero (ascending); ties go
// by registration. Listeners are retained while registered and around each call; one removed during a
// dispatch is not called again, one added during a dispatch is first called for the next event.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Skipped while the node is not running or is paused; the node's destructor removes it.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);  // priority != 0
    EventListenerCustom* addCustomEventListener(const std::string& name,
                                                const std::function<void(EventCustom*)>& fn);
    // Harmless for a listener that is not registered (it is never dereferenced then).
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& name);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    bool hasEventListener(const std::string& listenerID) const;

    void dispatchEvent(Event* event);
    // Synchronous: returns after every listener of the name has run.
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);
    // Platform and test entry: touches by id in design points, between frames.
    void dispatchTouches(EventTouch::EventCode code, const std::vector<TouchPoint>& points);
    void dispatchKey(EventKeyboard::KeyCode code, bool pressed);
    // A touch that began and has not ended yet.
    bool isTouchActive(int id) const { return _touches.count(id) != 0; }

    void resetForTest();

private:
    std::vector<EventListener*> orderedListeners(const std::string& listenerID, unsigned long dispatch) const;
    bool isCallable(EventListener* listener) const;
    void dispatchTouchEvent(EventTouch* event);
    void dispatchKeyboardEvent(EventKeyboard* event);
    void dispatchCustom(EventCustom* event);
    void forgetTouch(Touch* touch);

    std::unordered_set<EventListener*> _listeners;
    std::unordered_map<std::string, std::vector<EventListener*>> _byID;  // registration order
    std::unordered_map<Node*, std::vector<EventListener*>> _byNode;
    std::unordered_set<Node*> _pausedNodes;
    unsigned long _dispatchCount = 0;
    std::map<int, Touch*> _touches;  // touches that began and have not ended
};

}  // namespace engine

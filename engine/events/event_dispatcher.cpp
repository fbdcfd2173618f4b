/*
 * Keeps the registry of listeners and routes events through it. Registration retains a listener
 * and files it under its ID and, for a scene-graph listener, under its node; removal undoes all of
 * this together. A dispatch takes a new number, lets orderedListeners build the call order for one
 * ID and holds that list in a snapshot, so callbacks may add or remove listeners while it runs.
 * Touches stay in a map by id from began to ended or cancelled, and a claim made at began decides
 * which one-by-one listeners see the later phases.
 */
#include "engine/events/event_dispatcher.h"

#include <algorithm>
#include <cassert>

#include "engine/base/engine_services.h"
#include "engine/base/log.h"
#include "engine/events/event_custom.h"
#include "engine/events/event_listener_custom.h"
#include "engine/events/event_listener_keyboard.h"
#include "engine/events/event_listener_touch_all_at_once.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// The listeners that stay keep their relative order, which the tie-breaking by registration
// depends on.
void eraseFrom(std::vector<EventListener*>& list, EventListener* listener) {
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

// Draw order of the running scene: children below zero, the node, the other children.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    const std::vector<Node*>& children = node->childrenInOrder();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i], order, next);
    // Children at local z -1, 0 and 2, none with children of its own, give 0 to the first child, 1
    // to the node, then 2 and 3 to the others. A higher number means drawn later, so nearer the
    // front.
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}

// Holds the listeners of one dispatch, and each listener's node around its call.
class DispatchSnapshot {
public:
    // Takes its own reference to each listener, because a callback may remove one and drop the
    // registry's reference while the loop still has to look at it. The list is a copy, so changes
    // to the registry do not disturb the iteration.
    explicit DispatchSnapshot(std::vector<EventListener*> listeners) : _listeners(std::move(listeners)) {
        for (EventListener* listener : _listeners) listener->retain();
    }
    ~DispatchSnapshot() {
        for (EventListener* listener : _listeners) listener->release();
    }
    const std::vector<EventListener*>& listeners() const { return _listeners; }

private:
    std::vector<EventListener*> _listeners;
};

// Runs one callback with the listener's node as the event's current target. The node is read once
// and retained before the call, since the callback may remove the listener, which clears its node
// field, or drop the last other reference to the node. The guard releases it on return, also when
// the callback throws, and the callback's result is passed through.
template <class F>
auto callWithNode(EventListener* listener, Event* event, F call) {
    Node* node = listener->getSceneGraphNode();
    event->setCurrentTarget(node);
    if (node) node->retain();
    struct Release {
        Node* node;
        ~Release() {
            if (node) node->release();
        }
    } guard{node};
    return call();
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // The registry and the touch map own references, so they have to be given back here.
    resetForTest();
}

// The node is stored without being retained, so the registration must be removed before the node
// dies. A second registration of the same listener is refused, since one listener has room for
// only one node, priority and stamp.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (_listeners.count(listener)) {
        assert(!"the listener is already registered");
        log("addEventListener: the listener is already registered");
        return;
    }
    listener->retain();
    listener->_registered = true;
    listener->_node = node;
    listener->_fixedPriority = 0;
    // Stamps the listener with the number of the latest dispatch, so that orderedListeners can
    // leave it out of a dispatch already under way.
    listener->_addedAtDispatch = _dispatchCount;
    _listeners.insert(listener);
    _byID[listener->getListenerID()].push_back(listener);
    _byNode[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    // Zero is refused because it marks the scene-graph listeners' place between the negative and
    // positive priorities.
    if (priority == 0 || _listeners.count(listener)) {
        assert(!"fixed priority 0 or listener already registered");
        log("addEventListenerWithFixedPriority: priority 0 or listener already registered");
        return;
    }
    listener->retain();
    listener->_registered = true;
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    listener->_addedAtDispatch = _dispatchCount;
    _listeners.insert(listener);
    _byID[listener->getListenerID()].push_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             const std::function<void(EventCustom*)>& fn) {
    EventListenerCustom* listener = EventListenerCustom::create(name, fn);
    // Priority 1 places these listeners after the scene-graph ones and after fixed priorities
    // below zero. The registry holds its own reference, so the returned pointer stays usable while
    // the listener is registered.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // The set is searched by pointer value alone, so a pointer to a listener that is already gone
    // can be passed without being read.
    if (!listener || !_listeners.count(listener)) return;
    _listeners.erase(listener);
    auto byID = _byID.find(listener->getListenerID());
    if (byID != _byID.end()) {
        eraseFrom(byID->second, listener);
        // Empty lists are dropped so that a key in the map means at least one listener;
        // dispatchCustomEvent relies on this for its early return.
        if (byID->second.empty()) _byID.erase(byID);
    }
    if (Node* node = listener->_node) {
        auto byNode = _byNode.find(node);
        if (byNode != _byNode.end()) {
            eraseFrom(byNode->second, listener);
            if (byNode->second.empty()) _byNode.erase(byNode);
        }
    }
    // A snapshot may still hold the listener, and this flag is what stops a running dispatch from
    // calling it.
    listener->_registered = false;
    listener->_node = nullptr;
    // Claims on touches still in progress go too, so a listener registered again later does not
    // receive the rest of an old gesture.
    if (auto* oneByOne = dynamic_cast<EventListenerTouchOneByOne*>(listener)) {
        for (auto& touch : _touches) oneByOne->unclaim(touch.second);
    }
    // Comes last because it may destroy the listener.
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto it = _byNode.find(node);
    if (it != _byNode.end()) {
        // Works on a copy, since each removal shrinks the stored list and the last one erases the
        // map entry.
        std::vector<EventListener*> listeners = it->second;
        for (EventListener* listener : listeners) removeEventListener(listener);
    }
    if (!recursive) return;
    for (Node* child : node->childrenInOrder()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    auto it = _byID.find(name);
    if (it == _byID.end()) return;
    std::vector<EventListener*> listeners = it->second;
    for (EventListener* listener : listeners) removeEventListener(listener);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> listeners(_listeners.begin(), _listeners.end());
    for (EventListener* listener : listeners) removeEventListener(listener);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Pausing is a mark on the node, not a count: one resume undoes several pauses. The recursive
    // form marks the children present now; a child added afterwards is not paused by it.
    _pausedNodes.insert(node);
    if (!recursive) return;
    for (Node* child : node->childrenInOrder()) pauseEventListenersForTarget(child, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    _pausedNodes.erase(node);
    if (!recursive) return;
    for (Node* child : node->childrenInOrder()) resumeEventListenersForTarget(child, true);
}

bool EventDispatcher::hasEventListener(const std::string& listenerID) const {
    auto it = _byID.find(listenerID);
    return it != _byID.end() && !it->second.empty();
}

// Builds the call order for one ID in three groups: negative priorities, scene-graph listeners,
// positive priorities. Enabled and paused states are left to isCallable, as they can change
// between two calls.
std::vector<EventListener*> EventDispatcher::orderedListeners(const std::string& listenerID,
                                                              unsigned long dispatch) const {
    auto it = _byID.find(listenerID);
    if (it == _byID.end()) return {};
    std::vector<EventListener*> below, graph, above;
    for (EventListener* listener : it->second) {
        // A listener added while dispatch 5 runs is stamped 5 and skipped by it, but dispatch 6
        // takes it, even when 6 is nested inside 5. One stamped 4 takes part in 5.
        if (listener->_addedAtDispatch >= dispatch) continue;
        if (listener->_node) {
            graph.push_back(listener);
        } else if (listener->_fixedPriority < 0) {
            below.push_back(listener);
        } else {
            above.push_back(listener);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->_fixedPriority < b->_fixedPriority;
    };
    // The sort must be stable so that equal priorities keep their registration order.
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);
    if (!graph.empty()) {
        std::unordered_map<const Node*, int> order;
        int next = 0;
        // The numbering walks the whole running scene, so it is done only when a scene-graph
        // listener is present.
        if (Scene* scene = EngineServices::getInstance()->runningScene) numberInDrawOrder(scene, order, next);
        auto drawIndex = [&order](const EventListener* listener) {
            auto found = order.find(listener->_node);
            // A node outside the running scene gets -1 and sorts behind every numbered node.
            return found == order.end() ? -1 : found->second;
        };
        // Descending, so what is drawn last, on top, is asked first: draw numbers 1, 4 and 2 are
        // called as 4, 2, 1.
        std::stable_sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            return drawIndex(a) > drawIndex(b);
        });
    }
    below.insert(below.end(), graph.begin(), graph.end());
    below.insert(below.end(), above.begin(), above.end());
    return below;
}

// Registered, enabled, and for a scene-graph listener a running node that is not paused.
bool EventDispatcher::isCallable(EventListener* listener) const {
    // Asked right before each call, because an earlier callback may have changed the answer. The
    // registration test has to come first: removal clears the node, and a removed scene-graph
    // listener would otherwise pass as a fixed-priority one.
    if (!listener->_registered || !listener->_enabled) return false;
    Node* node = listener->_node;
    return !node || (node->isRunning() && !_pausedNodes.count(node));
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    switch (event->getType()) {
        case Event::Type::TOUCH:
            dispatchTouchEvent(static_cast<EventTouch*>(event));
            break;
        case Event::Type::KEYBOARD:
            dispatchKeyboardEvent(static_cast<EventKeyboard*>(event));
            break;
        case Event::Type::CUSTOM:
            dispatchCustom(static_cast<EventCustom*>(event));
            break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    // With no listener for the name, no event is built and no dispatch number is used.
    if (!_byID.count(name)) return;
    EventCustom event(name);
    event.setUserData(userData);
    dispatchCustom(&event);
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
    // The number is raised before the list is built, so listeners registered earlier have a
    // smaller stamp and are included.
    DispatchSnapshot snapshot(orderedListeners(event->getEventName(), ++_dispatchCount));
    for (EventListener* listener : snapshot.listeners()) {
        if (!isCallable(listener)) continue;
        auto* custom = static_cast<EventListenerCustom*>(listener);
        if (custom->onEvent) callWithNode(listener, event, [&] { custom->onEvent(event); });
        if (event->isStopped()) break;
    }
}

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode code, bool pressed) {
    EventKeyboard event(code, pressed);
    dispatchKeyboardEvent(&event);
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard* event) {
    DispatchSnapshot snapshot(orderedListeners(EventListenerKeyboard::LISTENER_ID, ++_dispatchCount));
    for (EventListener* listener : snapshot.listeners()) {
        if (!isCallable(listener)) continue;
        auto* keyboard = static_cast<EventListenerKeyboard*>(listener);
        // Held by reference, which stays valid because the snapshot keeps the listener alive.
        auto& fn = event->isPressed() ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (fn) callWithNode(listener, event, [&] { fn(event->getKeyCode(), event); });
        if (event->isStopped()) break;
    }
}

// Turns platform points into Touch objects that live across phases. Began creates one; the other
// phases update the known one, and a point whose id has no touch in progress is ignored.
void EventDispatcher::dispatchTouches(EventTouch::EventCode code, const std::vector<TouchPoint>& points) {
    std::vector<Touch*> touches;
    for (const TouchPoint& point : points) {
        Vec2 location(point.x, point.y);
        auto it = _touches.find(point.id);
        if (code == EventTouch::EventCode::BEGAN) {
            if (it != _touches.end()) forgetTouch(it->second);  // a stale touch of the same id ends silently
            Touch* touch = new Touch(point.id, location);
            _touches[point.id] = touch;
            touches.push_back(touch);
        } else if (it != _touches.end()) {
            it->second->moveTo(location);
            touches.push_back(it->second);
        }
    }
    if (touches.empty()) return;
    // Holds the touches through the dispatch, as a callback can start another dispatch or a reset
    // that drops the map's reference.
    for (Touch* touch : touches) touch->retain();
    EventTouch event;
    event.setEventCode(code);
    event.setTouches(touches);
    dispatchTouchEvent(&event);
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        for (Touch* touch : touches) {
            auto it = _touches.find(touch->getID());
            // Compares the object as well as the id: a callback may have begun a new touch with
            // the same id, and that one must stay.
            if (it != _touches.end() && it->second == touch) forgetTouch(touch);
        }
    }
    for (Touch* touch : touches) touch->release();
}

// Drops a touch that ended: no listener keeps a claim on it.
void EventDispatcher::forgetTouch(Touch* touch) {
    // Claims are cleared here even if the dispatch stopped before reaching the listener that held
    // one.
    for (EventListener* listener : _listeners) {
        if (auto* oneByOne = dynamic_cast<EventListenerTouchOneByOne*>(listener)) oneByOne->unclaim(touch);
    }
    // The id is read before the release, which may destroy the touch.
    _touches.erase(touch->getID());
    touch->release();
}

// One-by-one listeners first, touch by touch; then the all-at-once listeners get what was not swallowed.
void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    // Both snapshots share one number, so a listener added by a one-by-one callback does not join
    // the all-at-once part of the same event.
    unsigned long dispatch = ++_dispatchCount;
    DispatchSnapshot oneByOne(orderedListeners(EventListenerTouchOneByOne::LISTENER_ID, dispatch));
    DispatchSnapshot allAtOnce(orderedListeners(EventListenerTouchAllAtOnce::LISTENER_ID, dispatch));
    EventTouch::EventCode code = event->getEventCode();
    const std::vector<Touch*> touches = event->getTouches();
    // Starts with every touch and loses the swallowed ones: with touches A and B, if a swallowing
    // listener claims A, the all-at-once listeners receive only B.
    std::vector<Touch*> remaining = touches;
    for (Touch* touch : touches) {
        for (EventListener* base : oneByOne.listeners()) {
            if (!isCallable(base)) continue;
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
            bool claimed = false;
            if (code == EventTouch::EventCode::BEGAN) {
                if (listener->onTouchBegan) {
                    claimed =
                        callWithNode(listener, event, [&] { return listener->onTouchBegan(touch, event); });
                }
                // The callback may have removed its own listener; no claim is stored then, though
                // the touch can still be swallowed below.
                if (claimed && listener->isRegistered()) listener->claim(touch);
            } else if (listener->hasClaimed(touch)) {
                claimed = true;
                auto& fn = code == EventTouch::EventCode::MOVED   ? listener->onTouchMoved
                           : code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                  : listener->onTouchCancelled;
                if (fn) callWithNode(listener, event, [&] { fn(touch, event); });
                if (code != EventTouch::EventCode::MOVED) listener->unclaim(touch);
            }
            // Ends the whole event: the remaining touches and the all-at-once listeners are not
            // served either.
            if (event->isStopped()) return;
            if (claimed && listener->isSwallowTouches()) {
                remaining.erase(std::remove(remaining.begin(), remaining.end(), touch), remaining.end());
                // Listeners further down are not asked about this touch. At began they therefore
                // make no claim, and its later phases pass them by.
                break;
            }
        }
    }
    if (remaining.empty()) return;
    for (EventListener* base : allAtOnce.listeners()) {
        if (!isCallable(base)) continue;
        auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
        auto& fn = code == EventTouch::EventCode::BEGAN   ? listener->onTouchesBegan
                   : code == EventTouch::EventCode::MOVED ? listener->onTouchesMoved
                   : code == EventTouch::EventCode::ENDED ? listener->onTouchesEnded
                                                          : listener->onTouchesCancelled;
        if (fn) callWithNode(listener, event, [&] { fn(remaining, event); });
        if (event->isStopped()) return;
    }
}

void EventDispatcher::resetForTest() {
    // Listeners go first, while the touch map is still filled, so that their claims can be
    // cleared.
    removeAllEventListeners();
    _pausedNodes.clear();
    std::vector<Touch*> touches;
    // The map is emptied before the touches are released, so it holds no pointer to a destroyed
    // touch.
    for (auto& entry : _touches) touches.push_back(entry.second);
    _touches.clear();
    for (Touch* touch : touches) touch->release();
    // Restarting the count is possible because no listener is left: one stamped 7 would be skipped
    // until dispatch 8.
    _dispatchCount = 0;
}

}  // namespace engine

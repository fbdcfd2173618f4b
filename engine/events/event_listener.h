#pragma once

#include <string>

#include "engine/base/ref.h"

namespace engine {

class Node;

// Something that receives events from the dispatcher: with a fixed priority, or with the scene-graph priority
// of the node it belongs to. A disabled listener is skipped.
class EventListener : public Ref {
public:
    enum class Type { CUSTOM, TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD };

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    Type getType() const { return _type; }
    // The custom event name, or the kind's own id.
    const std::string& getListenerID() const { return _listenerID; }
    // The node of a scene-graph listener (not retained), else null.
    Node* getSceneGraphNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    bool isRegistered() const { return _registered; }

protected:
    EventListener(Type type, const std::string& listenerID) : _type(type), _listenerID(listenerID) {}
    void setListenerID(const std::string& listenerID) { _listenerID = listenerID; }

private:
    friend class EventDispatcher;

    Type _type;
    std::string _listenerID;
    bool _enabled = true;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    unsigned long _addedAtDispatch = 0;  // dispatches started before the listener was added
};

}  // namespace engine

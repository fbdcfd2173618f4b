#pragma once

#include "engine/base/ref.h"

namespace engine {

class Node;

// Something the dispatcher delivers to listeners: a touch phase, a key or a named custom event.
class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    explicit Event(Type type) : _type(type) {}

    Type getType() const { return _type; }
    // Ends the current dispatch after the listener that calls it.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    void resetStopped() { _stopped = false; }
    // The node of the scene-graph listener being called, or null.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

}  // namespace engine

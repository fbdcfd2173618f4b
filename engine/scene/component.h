#pragma once

#include <string>

#include "engine/base/ref.h"

namespace engine {

class Node;

// Named extra data or behaviour attached to a node; the node holds one reference to each of its components.
class Component : public Ref {
public:
    static Component* create();
    virtual bool init() { return true; }

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    Node* getOwner() const { return _owner; }
    void setOwner(Node* owner) { _owner = owner; }

private:
    std::string _name;
    Node* _owner = nullptr;
};

// The layout editor's per-node extension data: one free-form custom property string.
class ExtensionData : public Component {
public:
    static const std::string NAME;

    static ExtensionData* create();
    bool init() override;

    const std::string& getCustomProperty() const { return _customProperty; }
    void setCustomProperty(const std::string& property) { _customProperty = property; }

private:
    std::string _customProperty;
};

}  // namespace engine

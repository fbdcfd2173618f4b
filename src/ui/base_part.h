#pragma once

#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace engine {
class EventListener;
class Node;
}  // namespace engine

// A panel inside a window (a tab, a part of the social window): a small reference-counted object around one
// root widget of the window's layout.
class BasePart : public engine::Ref {
public:
    ~BasePart() override;

    virtual void update(float dt);
    virtual void OnShow();
    virtual void OnHide();
    // The root's visibility; a part always has a root when asked.
    virtual bool IsVisible();
    virtual void OnMsg(std::string name, int a, int b);
    virtual void OnMsg(const std::string& name, void* data);
    virtual BasePart* GetSubPart(int index);

    engine::Node* GetRoot() const { return m_pRoot; }

protected:
    BasePart() = default;

    engine::Node* m_pRoot = nullptr;
    // Listeners the part registered; the destructor removes them from the event dispatcher.
    std::vector<engine::EventListener*> m_vecEventListeners;
};

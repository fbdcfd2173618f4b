#pragma once

#include <functional>

namespace engine {
class Node;
}

// The slides of a full-screen window with a top bar and a bottom panel (the function window, the social
// window): shown, the bottom panel rises into place from below; closed, both move off the screen and then the
// window closes.
class PanelSlide {
public:
    // The window's two panels (either may be null); the bottom panel's place is its position now.
    void Bind(engine::Node* bottom, engine::Node* top);
    // Puts the bottom panel below its place and starts its rise.
    void Start();
    // One frame of the rise, which slows as the panel nears its place.
    void Step(float dt);
    // Moves both panels away, then calls `closed`; at once without a bottom panel.
    void Away(std::function<void()> closed);
    bool IsSliding() const { return m_bSliding; }

private:
    engine::Node* m_pBottom = nullptr;
    engine::Node* m_pTop = nullptr;
    float m_fBottomHomeY = 0;
    bool m_bSliding = false;
};

#pragma once

#include "engine/scene/node.h"

// An invisible child of the window canvas that tells the window manager when the canvas leaves the tree
// (its exit reaches this child after the canvas has stopped running) or is destroyed (its children go with
// it), so the manager never keeps a canvas that a scene change has freed.
class CanvasWatch : public engine::Node {
public:
    static CanvasWatch* create();
    ~CanvasWatch() override;

    void onExit() override;
    // The manager has moved to another canvas: report nothing more.
    void Disarm() { m_bArmed = false; }

private:
    void Report();

    bool m_bArmed = true;
};

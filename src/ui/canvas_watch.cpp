#include "ui/canvas_watch.h"

#include "ui/ui_manager.h"

CanvasWatch* CanvasWatch::create() {
    CanvasWatch* watch = engine::create<CanvasWatch>();
    if (watch) {
        watch->setName("CanvasWatch");
        watch->setVisible(false);
    }
    return watch;
}

CanvasWatch::~CanvasWatch() {
    Report();
}

void CanvasWatch::onExit() {
    // When only this child is taken off, the canvas is still running and stays the canvas.
    engine::Node* canvas = getParent();
    Node::onExit();
    if (canvas && !canvas->isRunning()) Report();
}

void CanvasWatch::Report() {
    if (!m_bArmed) return;
    m_bArmed = false;
    UIManager::GetInstance()->OnCanvasGone(this);
}

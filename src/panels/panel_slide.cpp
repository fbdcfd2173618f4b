/*
 * Moves a window's bottom panel in, and both its panels out. Bind records the resting height,
 * Start lowers the panel, and Step has to be called every frame until it arrives; Away uses engine
 * actions instead.
 */
#include "panels/panel_slide.h"

#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"
#include "engine/scene/node.h"

namespace {

// The bottom panel rises from this far below its place; closing moves the panels to these heights.
const float kBottomSlideFrom = 100;
const float kBottomAwayY = -70;
const float kTopAwayY = 980;
// Longer than the top bar's 0.2 s, so `closed`, which follows the bottom panel's move, comes after
// both.
const float kBottomAwayTime = 0.22f;
const float kTopAwayTime = 0.2f;

}  // namespace

void PanelSlide::Bind(engine::Node* bottom, engine::Node* top) {
    m_pBottom = bottom;
    m_pTop = top;
    if (m_pBottom) m_fBottomHomeY = m_pBottom->getPositionY();
}

void PanelSlide::Start() {
    if (m_pTop) m_pTop->stopAllActions();
    if (!m_pBottom) return;
    // Also cancels a close still under way, including its pending `closed` call.
    m_pBottom->stopAllActions();
    m_pBottom->setPositionY(m_fBottomHomeY - kBottomSlideFrom);
    m_pBottom->setVisible(true);
    m_bSliding = true;
}

void PanelSlide::Step(float dt) {
    if (!m_bSliding || !m_pBottom) return;
    float y = m_pBottom->getPositionY();
    // The extra 10 makes the panel arrive instead of creeping: from 100 below with dt 0.02 it
    // rises 110 * 5 * 0.02 = 11. The clamp catches any overshoot.
    y += (m_fBottomHomeY - y + 10) * 5 * dt;
    if (y >= m_fBottomHomeY) {
        y = m_fBottomHomeY;
        m_bSliding = false;
    }
    m_pBottom->setPositionY(y);
}

void PanelSlide::Away(std::function<void()> closed) {
    m_bSliding = false;
    if (!m_pBottom) {
        closed();
        return;
    }
    m_pBottom->stopAllActions();
    m_pBottom->runAction(engine::Sequence::create(
        engine::MoveTo::create(kBottomAwayTime, engine::Vec2(m_pBottom->getPositionX(), kBottomAwayY)),
        engine::CallFunc::create(std::move(closed))));
    if (m_pTop)
        m_pTop->runAction(
            engine::MoveTo::create(kTopAwayTime, engine::Vec2(m_pTop->getPositionX(), kTopAwayY)));
}

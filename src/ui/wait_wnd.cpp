/*
 * Runs the busy indicator from three clocks. OnShow resets them and starts the per-frame update,
 * which reveals the grey background and the bird, steps the dots and finally hides the window.
 * OnHide stops the update and takes the window off its parent; a later OnShow starts again from
 * the bird position saved in init.
 */
#include "ui/wait_wnd.h"

#include "engine/actions/action_composites.h"
#include "engine/actions/action_interval.h"
#include "engine/base/string_utils.h"

namespace {

const float kDarkenDelay = 0.5f;
const float kSelfHide = 60.0f;
const float kDotStep = 0.2f;
const int kDotCounts = 6;  // 0-2 add a dot each, 3-5 take the first ones away
const float kBobHeight = 10.0f;
const float kBobSeconds = 0.3f;

void SetVisible(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

bool WaitWnd::init(const WndSpec& row) {
    if (!WndBase::init(row)) return false;
    setVisible(false);
    m_pBird = FindWidget("brid");
    for (int i = 0; i < 3; ++i) m_pDots[i] = FindWidget(engine::StringUtils::format("dot%d", i + 1));
    m_pGreyBg = FindWidget("GreyBg");
    m_pTouchBg = FindWidget("TouchBg");
    if (m_pBird) m_birdHome = m_pBird->getPosition();
    return true;
}

void WaitWnd::OnShow() {
    m_fDarkenDelay = kDarkenDelay;
    m_fSelfHide = kSelfHide;
    m_fDotStep = 0;
    m_nDotCount = 0;
    if (m_pBird) {
        // A bob left from an earlier showing would run beside the new one and drift the bird.
        m_pBird->stopAllActions();
        m_pBird->setPosition(m_birdHome);
        engine::Vec2 up(m_birdHome.x, m_birdHome.y + kBobHeight);
        m_pBird->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveTo::create(kBobSeconds, up), engine::MoveTo::create(kBobSeconds, m_birdHome))));
    }
    setVisible(true);
    SetVisible(m_pBird, false);
    SetVisible(m_pGreyBg, false);
    for (engine::Node* dot : m_pDots) SetVisible(dot, false);
    SetVisible(m_pTouchBg, true);
    scheduleUpdate();
}

void WaitWnd::OnHide() {
    setVisible(false);
    unscheduleUpdate();
    removeFromParentAndCleanup(false);
}

void WaitWnd::update(float dt) {
    m_fDarkenDelay -= dt;
    if (m_fDarkenDelay < 0) {
        // Set to 60 s so that the reveal does not run again on each frame. About 59.5 s of
        // m_fSelfHide remain at this point, so the window hides before this clock runs out again.
        m_fDarkenDelay = kSelfHide;
        SetVisible(m_pGreyBg, true);
        SetVisible(m_pBird, true);
    }
    m_fSelfHide -= dt;
    if (m_fSelfHide < 0) {
        setVisible(false);
        return;
    }
    m_fDotStep += dt;
    if (m_fDotStep > kDotStep) {
        m_fDotStep = 0;
        m_nDotCount = (m_nDotCount + 1) % kDotCounts;
    }
    if (m_pGreyBg && m_pGreyBg->isVisible()) ShowDots();
}

void WaitWnd::ShowDots() {
    for (int i = 0; i < 3; ++i) {
        int dot = i + 1;
        // Counts 0 to 5 show dots 1, then 1-2, 1-2-3, 2-3, 3 and none. At count 3 the test is dot
        // > 1, which drops the first; at count 5 it is dot > 3.
        bool shown = m_nDotCount < 3 ? dot <= m_nDotCount + 1 : dot > m_nDotCount - 2;
        SetVisible(m_pDots[i], shown);
    }
}

#pragma once

#include "engine/base/geometry.h"
#include "ui/wnd_base.h"

// The busy indicator shown around server requests: it blocks touches at once, darkens with a bobbing bird
// and counting dots after 0.5 s, and hides itself after 60 s.
class WaitWnd : public WndBase {
public:
    bool init(const WndSpec& row) override;
    void OnShow() override;
    void OnHide() override;
    bool OnReturnKey() override { return true; }
    void update(float dt) override;

private:
    void ShowDots();

    engine::Node* m_pBird = nullptr;
    engine::Node* m_pDots[3] = {};
    engine::Node* m_pGreyBg = nullptr;
    engine::Node* m_pTouchBg = nullptr;
    engine::Vec2 m_birdHome;
    float m_fDarkenDelay = 0;
    float m_fSelfHide = 0;
    float m_fDotStep = 0;
    int m_nDotCount = 0;
};

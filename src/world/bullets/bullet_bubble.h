#pragma once

#include <cstdint>

#include "world/bullets/bullet_base.h"

// A bubble that grows, drifts upwards, catches one free coin and carries it for a while, then pops: the coin
// is hurt and thrown out, and a copy of it joins the world while the coin cap allows.
class BulletBubble : public BulletBase {
public:
    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;
    // The pop, on every end.
    void OnDestroy() override;

    int GetCarriedCoinID() const { return m_nCoinID; }
    // The shared catch depth starts again, for tests.
    static void ResetForTest();

private:
    void CatchWalk();

    // Depth of the next caught coin, shared by every bubble so the newest catch draws on top.
    static int s_nCoinZOrder;

    float m_fGrowRate = 0;
    float m_fGrow = 0;
    bool m_bGrown = false;
    int32_t m_nCoinID = 0;
    float m_fCarryTime = 0;
};

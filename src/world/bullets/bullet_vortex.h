#pragma once

#include <cstdint>
#include <vector>

#include "world/bullets/bullet_base.h"

// A shell that flies to the aim point and opens a vortex there: it holds the coins that come inside its
// radius, spins them about its centre and hurts them at intervals, and throws them out when it closes.
class BulletVortex : public BulletBase {
public:
    enum eState { STATE_FLYING = 0, STATE_OPEN = 1, STATE_ENDED = 2 };

    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;
    void OnDestroy() override;

    // Opens the vortex, once.
    void Explode();
    int GetState() const { return m_nState; }
    const std::vector<int>& GetCapturedCoins() const { return m_vecCoin; }

private:
    void UpdateOpen(float dt);

    int32_t m_nState = STATE_FLYING;
    float m_fOpenTime = 0;
    float m_fTickTime = 0;
    std::vector<int> m_vecCoin;
};

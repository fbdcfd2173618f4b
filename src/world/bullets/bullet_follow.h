#pragma once

#include <cstdint>

#include "world/bullets/bullet_base.h"

class BossThing;

// A homing shot: after a start phase at a changing speed it chases a boss-side thing, or else the nearest
// coin that no other homing shot chases, and hits only what it chases.
class BulletFollow : public BulletBase {
public:
    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;
    void OnDestroy() override;

    // The chased thing, or null; both turn the shot towards what they return.
    BossThing* GetFollowBossThing();
    Coin* GetFollowCoin();

private:
    void TurnTo(const engine::Vec2& point);

    int32_t m_nFollowBossID = 0;
    int32_t m_nFollowCoinID = 0;
    float m_fStartTime = 0;
    float m_fStartSpeed = 0;
    float m_fStartSpeedChange = 0;
};

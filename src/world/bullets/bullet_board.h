#pragma once

#include <cstdint>

#include "world/bullets/bullet_base.h"

// A shot that flies to the aim point and unfolds a board there; for its time the board bounces the coins
// that touch it like a mirror whose normal is the aim, hurting each bounced coin.
class BulletBoard : public BulletBase {
public:
    enum eState { STATE_FLYING = 0, STATE_UNFOLDING = 1, STATE_STANDING = 2 };
    static constexpr float kBounceEffectCD = 0.1f;

    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;

    bool CanHitCoin(int coinID);
    // v mirrored about n: 2 (v . n) n - v.
    static engine::Vec2 Reflect(engine::Vec2 v, engine::Vec2 n);

    int GetState() const { return m_nState; }
    float GetBoardScale() const { return m_fScale; }

private:
    void Fly(float dt);
    void Stand(float dt);
    void Bounce(Coin* coin);

    float m_fReach = 0;
    int32_t m_nState = STATE_FLYING;
    float m_fTimer = 0;
    float m_fScale = 0;
    float m_fScaleSpeed = 0;
    float m_fBounceCD = 0;
};

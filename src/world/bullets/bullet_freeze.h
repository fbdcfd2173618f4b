#pragma once

#include "world/bullets/bullet_base.h"

// A shell that flies to the aim point and opens a freeze burst there: at each marked moment of the burst
// effect it hurts and slows the coins within its radius and hurts the boss-side things there; the end of
// the effect ends the shell.
class BulletFreeze : public BulletBase {
public:
    static constexpr float kTopLevelFreezeTime = 0.2f;

    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;
    void OnDestroy() override;

    // Opens the freeze burst, once.
    void Freeze();

private:
    void FreezeHit();

    bool m_bFrozen = false;
};

#pragma once

#include "world/bullets/bullet_base.h"

// The plain shot of most towers: flies straight, pushes and hurts the first coin it touches and ends. The
// other single shots build on its flight and passes.
class BulletGeneral : public BulletBase {
public:
    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;

protected:
    // False while the shot may not hit anything this frame.
    virtual bool IsArmed(float /*dt*/) { return true; }
    // The coin pass of one frame; false stops the grid walk.
    virtual bool OnCoin(Coin* coin);
    bool IsAttackableInContact(Coin* coin);
};

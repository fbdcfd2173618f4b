#pragma once

#include "world/bullets/bullet_base.h"

// A thrown animal picture on a gravity arc: it passes through coins and hurts boss-side things only.
class BulletAnimal : public BulletBase {
public:
    static constexpr float kGravity = 150;  // px/s²

    using BulletBase::init;
    // Fails without a coin-box record for the player's box level.
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;
};

#pragma once

#include "world/bullets/bullet_base.h"

// A one-frame wave: it hurts and pushes every coin, and hurts every boss-side thing, from its height up to
// the top of the screen. It needs no contact.
class BulletWave : public BulletBase {
public:
    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;
};

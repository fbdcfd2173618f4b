#pragma once

#include "world/bullets/bullet_base.h"

// A shot that flies for a set time and then bursts into a fan of other bullets.
class BulletProduce : public BulletBase {
public:
    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;

private:
    float m_fFlightLeft = 0;
};

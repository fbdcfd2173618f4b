#pragma once

#include "world/bullets/bullet_base.h"

// A ground vacuum that runs left and right along the ground for a while, pulls the low coins above it (and
// the coins at their highest level from any height) towards itself and collects every coin it touches.
class BulletXiChenQi : public BulletBase {
public:
    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;

private:
    void Run(float dt);
    void Suck();

    float m_fSpeedX = 0;
    float m_fTimeLeft = 0;
    float m_fY = 0;
};

#pragma once

#include <map>

#include "world/bullets/bullet_base.h"

// A standing beam: for its time it hurts whatever lies in its box, each thing again only after the hit
// interval, and pushes the free coins along the beam.
class BulletLaser : public BulletBase {
public:
    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;

    // Never hit by this beam, or hit at least the interval ago.
    bool IsHittable(Thing* thing);
    void HitCoin(Coin* coin);

private:
    float m_fTime = 0;
    std::map<int, float> m_mapLastHit;
};

#pragma once

#include <map>

#include "world/bullets/bullet_base.h"

// A piercing shot over a fixed range: it hits every coin and boss-side thing it touches, each one again only
// after its re-hit delay.
class BulletPass : public BulletBase {
public:
    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;

private:
    // Never hit, or hit at least the re-hit delay ago.
    bool MayHit(int id) const;

    float m_fTime = 0;
    float m_fFlightLeft = 0;
    std::map<int, float> m_mapLastHit;
};

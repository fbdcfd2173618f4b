#pragma once

#include <cstdint>

#include "world/bullets/bullet_base.h"

// A standing gun that fires timed fans of other bullets from where it stands, one volley a frame at most,
// and ends after its last volley.
class BulletShotGun : public BulletBase {
public:
    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;

private:
    int32_t m_nFired = 0;
    float m_fTime = 0;
};

#pragma once

#include "world/bullets/bullet_explode.h"

// A shell that bursts like the exploding one at its own speed and raises each coin it hurts by one level;
// its burst effects follow it.
class BulletLike : public BulletExplode {
public:
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;

protected:
    sBurst GetBurst() const override;
    std::string GetBurstEffectID(int index) const override;
    void OnFirstBurst() override;
    void OnCoinBurst(Coin* coin) override;
    void PlayBurstSound() override {}
};

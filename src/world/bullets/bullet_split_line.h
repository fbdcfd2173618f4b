#pragma once

#include <cstdint>
#include <vector>

#include "world/bullets/bullet_base.h"

// A horizontal line across the world at a fixed height that, while it stands, throws every free coin
// crossing it, adds a copy of it while the coin cap allows, and raises the cap by a share of itself. Each
// coin is thrown once per line.
class BulletSplitLine : public BulletBase {
public:
    static constexpr float kReach = 20;  // px above or below the line

    using BulletBase::init;
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void update(float dt) override;
    void OnDestroy() override;

    bool IsCoinAttackable(Coin* coin);
    int GetAddMaxCoinNum() const { return m_nAddMaxCoinNum; }

private:
    void Split(Coin* coin, bool copy, int minLevel, int maxLevel);
    void Throw(Coin* coin);

    float m_fTimeLeft = 0;
    std::vector<int> m_vecMarked;
    int32_t m_nAddMaxCoinNum = 0;
};

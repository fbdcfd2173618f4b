#pragma once

#include "world/bullets/bullet_general.h"

// A shot that pierces coins and sets each one it hurts on fire; burning coins are passed by.
class BulletFireBall : public BulletGeneral {
public:
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;

protected:
    bool OnCoin(Coin* coin) override;
};

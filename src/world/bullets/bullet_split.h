#pragma once

#include <cstdint>

#include "world/bullets/bullet_general.h"

// A shot that, on its coin hit, splits into two copies turned by +45 and -45 degrees while splits are left.
// It hits nothing until its arming time has run out.
class BulletSplit : public BulletGeneral {
public:
    bool init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) override;
    void SetSplitNum(int num) { m_nSplitNum = num; }
    int GetSplitNum() const { return m_nSplitNum; }

protected:
    bool IsArmed(float dt) override;
    bool OnCoin(Coin* coin) override;

private:
    void Split();

    int32_t m_nSplitNum = 0;
    float m_fArmTime = 0;
};

/*
 * Adds an arming delay and a split on the coin hit to the flight of BulletGeneral. The inherited
 * update calls IsArmed and OnCoin; a hit pushes and hurts the coin, spawns the copies and ends
 * this shot.
 */
#include "world/bullets/bullet_split.h"

#include "world/coin.h"

namespace {
constexpr float kSplitAngle = 0.78539816f;  // 45 degrees
}

bool BulletSplit::init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sSplitParamInfo>();
    InitShot(param.res, param.collider, param.speed);
    m_nSplitNum = param.splitNum;
    m_fArmTime = param.delayTime;
    scheduleUpdate();
    return true;
}

bool BulletSplit::IsArmed(float dt) {
    m_fArmTime -= dt;
    return m_fArmTime <= 0;
}

bool BulletSplit::OnCoin(Coin* coin) {
    if (!IsAttackableInContact(coin)) return true;
    const auto& param = Param<sBulletInfo::sSplitParamInfo>();
    coin->AddSpeed(m_vec2Direction * param.coinSpeed, false);
    coin->OnHurt(param.damage);
    if (m_nSplitNum > 0) Split();
    OnDestroy();
    return false;
}

void BulletSplit::Split() {
    // Lowered before the copies are made, so the splitting runs out: a count of 2 gives copies
    // with 1 and their copies 0, at most 7 shots in all.
    --m_nSplitNum;
    for (float angle : {kSplitAngle, -kSplitAngle}) {
        const engine::Vec2 d = m_vec2Direction.rotateByAngle(engine::Vec2::ZERO, angle);
        auto* copy = dynamic_cast<BulletSplit*>(CreateBullet(m_pInfo->id, d, d));
        if (!copy) continue;
        // Replaces the full count that the copy's init read from the parameters.
        copy->SetSplitNum(m_nSplitNum);
        copy->setPosition(getPosition());
    }
}

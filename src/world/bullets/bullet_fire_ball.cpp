/*
 * Launches a piercing shot and, in OnCoin, pushes, hurts and ignites a touched coin that is not
 * yet burning.
 */
#include "world/bullets/bullet_fire_ball.h"

#include "world/coin.h"

bool BulletFireBall::init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sFireBallParamInfo>();
    InitShot(param.res, param.collider, param.speed);
    scheduleUpdate();
    return true;
}

bool BulletFireBall::OnCoin(Coin* coin) {
    if (coin->IsFlag(COIN_FLAG_BURNING) || !IsAttackableInContact(coin)) return true;
    const auto& param = Param<sBulletInfo::sFireBallParamInfo>();
    coin->SetSpeed(m_vec2Direction * param.coinSpeed, false);
    coin->OnHurt(param.damage);
    // The level is read after the hit, so a coin at top level by then is pushed and hurt but not
    // ignited. The burn's damage is the same value as the hit's.
    if (!coin->IsReachMaxLevel()) {
        Coin::FlagData burn = {{COIN_DATA_BURN_COUNT, engine::Value(param.dotNum)},
                               {COIN_DATA_BURN_INTERVAL, engine::Value(param.dotTriggerTime)},
                               {COIN_DATA_BURN_DAMAGE, engine::Value(param.damage)}};
        coin->SetFlag(COIN_FLAG_BURNING, true, &burn);
    }
    // One coin a frame; the ball flies on.
    return false;
}

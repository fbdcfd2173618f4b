/*
 * Sets up the shell's flight and answers the burst hooks of BulletExplode from the like
 * parameters. The init calls BulletBase::init directly, so BulletExplode::init is not run and the
 * shot has to be fully set up here.
 */
#include "world/bullets/bullet_like.h"

#include "world/coin.h"

bool BulletLike::init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sLikeParamInfo>();
    InitShot(param.res, param.collider, param.speed);
    // The burst effects follow the shell.
    m_bEffectsFollow = true;
    scheduleUpdate();
    return true;
}

BulletExplode::sBurst BulletLike::GetBurst() const {
    return BurstOf(Param<sBulletInfo::sLikeParamInfo>());
}

std::string BulletLike::GetBurstEffectID(int) const {
    return Param<sBulletInfo::sLikeParamInfo>().explode;
}

void BulletLike::OnFirstBurst() {
    RemovePicture();
}

void BulletLike::OnCoinBurst(Coin* coin) {
    coin->SetFlag(COIN_FLAG_LEVEL_UP, false, nullptr);
}

/*
 * Runs a straight, single-hit shot, one step per frame: it moves, ends once outside the world,
 * then tries boss-side things and after them the coins around its position. IsArmed and OnCoin are
 * the hooks through which a derived shot changes when it may hit and what a hit does.
 */
#include "world/bullets/bullet_general.h"

#include "app/game_scene.h"
#include "world/coin.h"
#include "world/collider_shape.h"

bool BulletGeneral::init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sGeneralParamInfo>();
    InitShot(param.res, param.collider, param.speed);
    scheduleUpdate();
    return true;
}

void BulletGeneral::update(float dt) {
    MoveBy(m_vec2Velocity * dt);
    if (!IsInWorld()) {
        OnDestroy();
        return;
    }
    // IsArmed has to run exactly once per frame, because an override may count its time down by dt
    // there, as BulletSplit does.
    if (!IsArmed(dt) || HurtBossInContact()) return;
    GameScene::GetInstance()->Get9GridCoinDoFunctor(getPosition(),
                                                    [this](Coin* coin) { return OnCoin(coin); });
}

bool BulletGeneral::IsAttackableInContact(Coin* coin) {
    return coin->CanAttack() && ColliderShape::ColliderThing(this, coin);
}

bool BulletGeneral::OnCoin(Coin* coin) {
    if (!IsAttackableInContact(coin)) return true;
    const auto& param = Param<sBulletInfo::sGeneralParamInfo>();
    coin->SetSpeed(m_vec2Direction * param.coinSpeed, false);
    coin->OnHurt(param.damage);
    BeHitEffect(GetPictureRotation());
    OnDestroy();
    return false;
}

/*
 * Flies a shot for a limited time and lets it go on after each hit. Every update moves it,
 * advances its clock and checks for its end before any hit is made. Boss-side things and coins
 * share one map of last hit times by id, which MayHit checks to space out repeated hits.
 */
#include "world/bullets/bullet_pass.h"

#include "app/game_scene.h"
#include "boss/boss_thing.h"
#include "world/coin.h"
#include "world/collider_shape.h"

bool BulletPass::init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sPassParamInfo>();
    InitShot(param.res, param.collider, param.speed);
    // A shot that cannot move has no range to fly.
    m_fFlightLeft = param.speed > 0 ? param.range / param.speed : 0;
    scheduleUpdate();
    return true;
}

bool BulletPass::MayHit(int id) const {
    auto hit = m_mapLastHit.find(id);
    return hit == m_mapLastHit.end() ||
           m_fTime - hit->second >= Param<sBulletInfo::sPassParamInfo>().delayTime;
}

void BulletPass::update(float dt) {
    MoveBy(m_vec2Velocity * dt);
    m_fTime += dt;
    // The range is counted as time: a range of 600 at speed 300 gives 2 seconds of flight. A start
    // value of 0 ends the shot in its first update, before it hits anything.
    m_fFlightLeft -= dt;
    if (m_fFlightLeft <= 0 || !IsInWorld()) {
        OnDestroy();
        return;
    }
    GameScene* scene = GameScene::GetInstance();
    for (BossThing* boss : GetAttackableBossThings(
             [this](BossThing* boss) { return MayHit(boss->GetID()) && IsTouching(boss); })) {
        boss->OnHurt(m_nBossDamage);
        m_mapLastHit[boss->GetID()] = m_fTime;
    }
    const auto& param = Param<sBulletInfo::sPassParamInfo>();
    scene->Get9GridCoinDoFunctor(getPosition(), [&](Coin* coin) {
        if (MayHit(coin->GetID()) && coin->CanAttack() && ColliderShape::ColliderThing(this, coin)) {
            coin->SetSpeed(m_vec2Direction * param.coinSpeed, false);
            coin->OnHurt(param.damage);
            m_mapLastHit[coin->GetID()] = m_fTime;
        }
        // Keeps the grid walk going after a hit, so several coins can be hurt in one frame.
        return true;
    });
}

/*
 * Keeps a fixed beam alive for a set time and lets it hurt the same things repeatedly. Each update
 * advances the beam's clock, ends the beam when its time is up, then handles boss-side things and
 * after them coins. Both record the time of a hit by id in one map, which IsHittable reads to hold
 * off the next hit.
 */
#include "world/bullets/bullet_laser.h"

#include "app/game_scene.h"
#include "boss/boss_thing.h"
#include "world/coin.h"
#include "world/collider_shape.h"

bool BulletLaser::init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sLaserParamInfo>();
    CreatePicture(param.res);
    if (m_pPicture) m_pPicture->setRotation(0);
    AddBoxCollider(param.collider);
    setRotation(FacingRotation(direction));
    scheduleUpdate();
    return true;
}

bool BulletLaser::IsHittable(Thing* thing) {
    auto hit = m_mapLastHit.find(thing->GetID());
    // With an interval of 0.5, a thing hit at 1.0 can be hurt again from 1.5 on.
    return hit == m_mapLastHit.end() ||
           m_fTime - hit->second >= Param<sBulletInfo::sLaserParamInfo>().hitIntervalTime;
}

void BulletLaser::HitCoin(Coin* coin) {
    if (!coin->CanAttack() || !IsHittable(coin) || !ColliderShape::ColliderThing(this, coin)) return;
    const auto& param = Param<sBulletInfo::sLaserParamInfo>();
    coin->OnHurt(param.damage);
    m_mapLastHit[coin->GetID()] = m_fTime;
    if (!coin->IsControl()) coin->SetSpeed(m_vec2Direction * param.coinSpeed, false);
}

void BulletLaser::update(float dt) {
    const auto& param = Param<sBulletInfo::sLaserParamInfo>();
    m_fTime += dt;
    if (m_fTime >= param.time) {
        OnDestroy();
        return;
    }
    GameScene* scene = GameScene::GetInstance();
    for (BossThing* boss :
         GetAttackableBossThings([this](BossThing* boss) { return IsHittable(boss) && IsTouching(boss); })) {
        boss->OnHurt(m_nBossDamage);
        m_mapLastHit[boss->GetID()] = m_fTime;
    }
    const float h = param.collider.size.height;
    // The search circle is centred halfway along the beam: a height of 400 gives a centre 200
    // ahead and a radius of 200. HitCoin then makes the exact collider test.
    scene->GetRadiusGridCoinDoFunctor(getPosition() + m_vec2Direction * (h / 2), static_cast<int>(h / 2),
                                      [this](Coin* coin) {
                                          HitCoin(coin);
                                          return true;
                                      });
}

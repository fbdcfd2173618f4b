/*
 * Steers a shot at one target, remembered by id and looked up anew each frame. After the start
 * phase, update moves the shot, then asks for a boss-side target, and turns to coins only when
 * there is none. The lookups also set m_vec2Direction, so each move follows the aim found in the
 * frame before. A coin target carries a flag that keeps other shots off it, and OnDestroy clears
 * that flag.
 */
#include "world/bullets/bullet_follow.h"

#include "app/game_scene.h"
#include "boss/boss_thing.h"
#include "world/coin.h"
#include "world/collider_shape.h"

namespace {
constexpr float kBossSearchBoundSq = 1e8f;  // things 10000 px away or farther are never chased
constexpr float kCoinSearchRadius = 100;
}  // namespace

bool BulletFollow::init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sFollowParamInfo>();
    InitShot(param.res, param.collider, param.speed);
    m_fStartTime = param.delayTime;
    m_fStartSpeed = param.delaySpeed;
    // Going from speed 100 to 400 in 0.5 s gives 600 per second. Without a delay the first update
    // chases at once.
    if (param.delayTime > 0) m_fStartSpeedChange = (param.delayEndSpeed - param.delaySpeed) / param.delayTime;
    scheduleUpdate();
    return true;
}

void BulletFollow::TurnTo(const engine::Vec2& point) {
    m_vec2Direction = (point - getPosition()).getNormalized();
    if (m_pPicture) m_pPicture->setRotation(FacingRotation(m_vec2Direction));
}

BossThing* BulletFollow::GetFollowBossThing() {
    GameScene* scene = GameScene::GetInstance();
    BossThing* boss = AsBossThing(scene->GetThing(m_nFollowBossID));
    // A new boss is sought only when the remembered one is gone; one that merely cannot be
    // attacked now is still followed, and update tests that again before a hit.
    if (!boss) {
        m_nFollowBossID = 0;
        // Distances are compared squared, which keeps the order and saves the roots.
        float best = kBossSearchBoundSq;
        for (const auto& entry : scene->GetAllBossThing()) {
            BossThing* candidate = AsBossThing(entry.second);
            if (!candidate || !candidate->CanAttack(GetID())) continue;
            const float d = candidate->getPosition().distanceSquared(getPosition());
            if (d < best) {
                best = d;
                boss = candidate;
            }
        }
        if (boss) m_nFollowBossID = boss->GetID();
    }
    if (boss) TurnTo(boss->getPosition());
    return boss;
}

Coin* BulletFollow::GetFollowCoin() {
    GameScene* scene = GameScene::GetInstance();
    Coin* coin = scene->GetCoinByID(m_nFollowCoinID);
    // Unlike a boss, a coin that can no longer be attacked is given up at once.
    if (!coin || !coin->CanAttack()) {
        coin = nullptr;
        scene->GetRadiusGridNearCoin(getPosition(), 0, kCoinSearchRadius, [&coin](Coin* c) {
            if (!c->CanAttack() || c->IsFlag(COIN_FLAG_FOLLOWED)) return true;
            coin = c;
            // Stops at the first coin accepted.
            return false;
        });
        m_nFollowCoinID = coin ? coin->GetID() : 0;
        if (coin) coin->SetFlag(COIN_FLAG_FOLLOWED, false, nullptr);
    }
    if (coin) TurnTo(coin->getPosition());
    return coin;
}

void BulletFollow::update(float dt) {
    if (!IsInWorld()) {
        OnDestroy();
        return;
    }
    const auto& param = Param<sBulletInfo::sFollowParamInfo>();
    m_fStartTime -= dt;
    if (m_fStartTime > 0) {
        // In the start phase the shot keeps its aim and hits nothing.
        MoveBy(m_vec2Direction * m_fStartSpeed * dt);
        m_fStartSpeed += dt * m_fStartSpeedChange;
        return;
    }
    MoveBy(m_vec2Direction * param.speed * dt);
    if (BossThing* boss = GetFollowBossThing()) {
        if (boss->CanAttack(GetID()) && ColliderShape::ColliderThing(this, boss)) {
            boss->OnHurt(m_nBossDamage);
            BeHitEffect(GetPictureRotation());
            OnDestroy();
        }
        // While a boss is chased, coins are neither sought nor hit.
        return;
    }
    Coin* coin = GetFollowCoin();
    if (coin && ColliderShape::ColliderThing(this, coin)) {
        coin->SetSpeed(m_vec2Direction * param.coinSpeed, false);
        coin->OnHurt(param.damage);
        BeHitEffect(GetPictureRotation());
        OnDestroy();
    }
}

void BulletFollow::OnDestroy() {
    if (m_bDestroyed) return;
    if (GameScene* scene = GameScene::GetInstance()) {
        // Frees the coin for other homing shots if this one ends without reaching it.
        if (Coin* coin = scene->GetCoinByID(m_nFollowCoinID)) coin->ResetFlag(COIN_FLAG_FOLLOWED);
    }
    BulletBase::OnDestroy();
}

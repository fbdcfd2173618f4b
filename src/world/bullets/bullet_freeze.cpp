/*
 * Flies a shell to its aim point and then leaves the timing to the burst effect. Freeze hides the
 * picture and hooks two callbacks: the effect's events trigger FreezeHit, possibly several times,
 * and its movement event ends the shell. m_bFrozen stops the flight and keeps the burst from
 * opening twice.
 */
#include "world/bullets/bullet_freeze.h"

#include <map>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "boss/boss_thing.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "world/coin.h"

using engine::Vec2;

bool BulletFreeze::init(const sBulletInfo* info, Vec2 direction, Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sFreezeParamInfo>();
    InitShot(param.res, param.collider, param.speed);
    m_bEffectsFollow = true;
    scheduleUpdate();
    return true;
}

void BulletFreeze::update(float dt) {
    if (!m_bFrozen && FlyOneFrame(dt) && IsAimReached()) Freeze();
}

void BulletFreeze::Freeze() {
    if (m_bFrozen) return;
    m_bFrozen = true;
    if (m_pPicture) m_pPicture->setVisible(false);
    PlaySoundEffect(0);
    ParticleBase* effect = AddRememberedEffect(Param<sBulletInfo::sFreezeParamInfo>().freeze);
    if (!effect) {
        // Without its effect nothing would mark the moment or the end: the burst acts once and the shell
        // ends.
        FreezeHit();
        OnDestroy();
        return;
    }
    // Both callbacks hold a pointer to this shell, so OnDestroy forgets the effects before the
    // base class ends it.
    effect->setEventCallFunc([this](ParticleBase*, std::string&) { FreezeHit(); });
    effect->setMovementEventCallFunc([this](ParticleBase*, ParticleBase::MovementEventType) { OnDestroy(); });
}

void BulletFreeze::FreezeHit() {
    const auto& param = Param<sBulletInfo::sFreezeParamInfo>();
    const Vec2 at = getPosition();
    GameScene* scene = GameScene::GetInstance();
    scene->GetRadiusGridCoinDoFunctor(at, static_cast<int>(param.freezeRadius), [&](Coin* coin) {
        // The search radius is cut to a whole number; the exact radius decides here, and a coin
        // right on the edge is left out.
        if (coin->CanAttack() && coin->getPosition().distance(at) < param.freezeRadius) {
            // The hurt comes first, so the level that picks the freeze time is the one after it: a
            // top-level coin is slowed for 0.2 s instead of freezeTime.
            coin->OnHurt(param.damage);
            // The table keeps the time scale of a frozen coin.
            coin->OnSpeedChange(param.freezePer,
                                coin->IsReachMaxLevel() ? kTopLevelFreezeTime : param.freezeTime);
        }
        return true;
    });
    for (BossThing* boss : GetAttackableBossThings(
             [&](BossThing* boss) { return boss->getPosition().distance(at) < param.freezeRadius; }))
        boss->OnHurt(m_nBossDamage);
}

void BulletFreeze::OnDestroy() {
    if (m_bDestroyed) return;
    ForgetEffects();
    BulletBase::OnDestroy();
}

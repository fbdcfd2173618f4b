/*
 * Flies a shell to its aim point and sets off a series of bursts, whose values come from the
 * virtual GetBurst so that a subclass can supply its own. The first burst waits for the aim point,
 * later ones for m_fNextExplodeTime. The end has two conditions, the last burst and the last
 * effect, so EndWhenSettled is called after both events.
 */
#include "world/bullets/bullet_explode.h"

#include <map>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "boss/boss_thing.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "world/coin.h"

using engine::Vec2;

bool BulletExplode::init(const sBulletInfo* info, Vec2 direction, Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sExplodeParamInfo>();
    InitShot(param.res, param.collider, param.speed);
    scheduleUpdate();
    return true;
}

BulletExplode::sBurst BulletExplode::GetBurst() const {
    const auto& param = Param<sBulletInfo::sExplodeParamInfo>();
    sBurst burst = BurstOf(param);
    burst.speedAfter = param.explodeSpeed;
    return burst;
}

std::string BulletExplode::GetBurstEffectID(int index) const {
    const auto& list = Param<sBulletInfo::sExplodeParamInfo>().explode;
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : std::string();
}

void BulletExplode::OnFirstBurst() {
    if (m_pPicture) m_pPicture->setVisible(false);
}

void BulletExplode::OnCoinBurst(Coin*) {}

void BulletExplode::update(float dt) {
    // After the last burst the shell stops moving and only waits for its effects.
    if (IsBurstOver() || !FlyOneFrame(dt)) return;
    if (m_nExplodeCount > 0) {
        m_fNextExplodeTime -= dt;
        if (m_fNextExplodeTime <= 0) Explode();
    } else if (IsAimReached()) {
        OnFirstBurst();
        Explode();
    }
}

void BulletExplode::Explode() {
    const sBurst burst = GetBurst();
    // IsBurstOver needs this flag: with a burst count of 0, the shell would otherwise count as
    // finished before it flew.
    m_bExploding = true;
    // The count is raised only further down, so the first burst takes effect entry 0.
    if (ParticleBase* effect = AddRememberedEffect(GetBurstEffectID(m_nExplodeCount))) {
        effect->setMovementEventCallFunc([this](ParticleBase* e, ParticleBase::MovementEventType type) {
            OnExplodeParticleEvent(e, type);
        });
    }
    PlayBurstSound();
    const Vec2 at = getPosition();
    GameScene* scene = GameScene::GetInstance();
    scene->GetRadiusGridCoinDoFunctor(at, static_cast<int>(burst.radius), [&](Coin* coin) {
        // The grid search takes a whole-number radius; this test applies the exact one.
        if (coin->CanAttack() && coin->getPosition().distance(at) < burst.radius) {
            // The push replaces the coin's speed and points away from the centre: a coin 30 right
            // and 40 up, at power 200, gets (120, 160).
            coin->SetSpeed((coin->getPosition() - at).getNormalized() * burst.power, false);
            coin->OnHurt(burst.damage);
            OnCoinBurst(coin);
        }
        return true;
    });
    for (BossThing* boss : GetAttackableBossThings(
             [&](BossThing* boss) { return boss->getPosition().distance(at) < burst.radius; }))
        boss->OnHurt(m_nBossDamage);
    ++m_nExplodeCount;
    m_fNextExplodeTime = burst.nextDelay;
    m_vec2Velocity = m_vec2Direction * burst.speedAfter;
    // Covers a last burst that got no effect, where no event would come to end the shell.
    EndWhenSettled();
}

void BulletExplode::OnExplodeParticleEvent(ParticleBase* effect, int event) {
    if (event != ParticleBase::MOVEMENT_COMPLETE && event != ParticleBase::MOVEMENT_LOOP_COMPLETE) return;
    effect->setMovementEventCallFunc(nullptr);
    m_vecEffect.eraseObject(effect);
    EndWhenSettled();
}

void BulletExplode::EndWhenSettled() {
    if (IsBurstOver() && m_vecEffect.empty()) OnDestroy();
}

void BulletExplode::OnDestroy() {
    if (m_bDestroyed) return;
    // The effect callbacks hold a pointer to this shell, so the effects are let go before it ends.
    ForgetEffects();
    BulletBase::OnDestroy();
}

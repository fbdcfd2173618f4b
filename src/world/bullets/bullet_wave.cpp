/*
 * Strikes once and is gone: init only schedules update, and the first update shows the effect,
 * hits the coins and bosses in the band and destroys the bullet.
 */
#include "world/bullets/bullet_wave.h"

#include <map>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "boss/boss_thing.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/app/director.h"
#include "world/coin.h"

bool BulletWave::init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    scheduleUpdate();
    return true;
}

void BulletWave::update(float) {
    const auto& param = Param<sBulletInfo::sWaveParamInfo>();
    if (engine::Node* effect = ParticleManager::GetInstance()->CreateParticle(param.res)) {
        effect->setPosition(getPosition());
        AddParticle(effect, MAIN_LAYER_EFFECT);
    }
    // Both ends count as inside. With the wave at 100 and a visible height of 720, a coin at 100
    // is hit and one at 99 is not.
    const float bottom = getPositionY();
    const float top = engine::Director::getInstance()->getVisibleSize().height;
    auto inBand = [bottom, top](const engine::Node* node) {
        return node->getPositionY() >= bottom && node->getPositionY() <= top;
    };
    GameScene* scene = GameScene::GetInstance();
    // This is a copy, and each coin is looked up again by ID, so a hit that changes the scene's
    // coins cannot upset the loop.
    const std::map<int, Coin*> coins = scene->GetAllCoin();
    for (const auto& entry : coins) {
        Coin* coin = scene->GetCoinByID(entry.first);
        if (!coin || !coin->CanAttack() || !inBand(coin)) continue;
        coin->OnHurt(param.damage);
        coin->SetSpeed(m_vec2Direction * param.coinSpeed, false);
    }
    // The wave hurts boss-side things by its coin damage.
    for (BossThing* boss : GetAttackableBossThings(inBand)) boss->OnHurt(param.damage);
    OnDestroy();
}

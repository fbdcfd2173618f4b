/*
 * Flies a shot on a timer and, when the time runs out, replaces it with an effect, a sound and a
 * fan of other bullets. It makes no contact tests of its own.
 */
#include "world/bullets/bullet_produce.h"

#include "app/game_main_layer.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"

bool BulletProduce::init(const sBulletInfo* info, engine::Vec2 direction, engine::Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sProduceParamInfo>();
    CreatePicture(param.res);
    m_vec2Velocity = direction * param.speed;
    m_fFlightLeft = param.explodeTime;
    scheduleUpdate();
    return true;
}

void BulletProduce::update(float dt) {
    MoveBy(m_vec2Velocity * dt);
    // Checked before the timer, so a shot that leaves the world ends without effect, sound or fan,
    // even if its time would run out in this frame.
    if (!IsInWorld()) {
        OnDestroy();
        return;
    }
    m_fFlightLeft -= dt;
    if (m_fFlightLeft > 0) return;
    const auto& param = Param<sBulletInfo::sProduceParamInfo>();
    if (engine::Node* effect = ParticleManager::GetInstance()->CreateParticle(param.explodeRes)) {
        effect->setPosition(getPosition());
        effect->setRotation(GetPictureRotation());
        AddParticle(effect, MAIN_LAYER_EFFECT);
    }
    SpawnFan(param.bulletID, param.num, param.angle);
    PlaySoundEffect(0);
    OnDestroy();
}

/*
 * Each frame this counts down the capture delay, marks the bullets in range, then pulls the marked
 * ones inward and eats them near the centre. Two maps keyed by bullet id carry the state between
 * frames, and pulling looks each id up in the scene again, so a bullet that is gone is skipped.
 * Each eaten bullet costs one unit of capacity, and the last unit closes the hole.
 */
#include "boss/boss_skill_hole.h"

#include "app/game_scene.h"
#include "data/bullet_config.h"
#include "world/bullets/bullet_base.h"

namespace {

const int kSatelliteBulletType = 18;

BulletBase* LiveBullet(int id) {
    GameScene* scene = GameScene::GetInstance();
    Thing* thing = scene ? scene->GetThing(id) : nullptr;
    return thing && thing->GetType() == THING_BULLET ? static_cast<BulletBase*>(thing) : nullptr;
}

}  // namespace

bool BossSkillHole::init(const Info* info) {
    m_pInfo = info;
    m_nCapacity = info->m_nCapacity;
    m_fRadius2 = info->m_fRadius * info->m_fRadius;
    return SetUp(info->m_fRadius, info->m_strParticle);
}

void BossSkillHole::update(float dt) {
    if (m_bDestroyed) return;
    m_fCaptureDelay -= dt;
    // The delay is not reset, so once it has run out, capturing runs every frame.
    if (m_fCaptureDelay <= 0) Capture();
    Pull(dt);
}

void BossSkillHole::Capture() {
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return;
    for (const auto& entry : scene->GetAllBullet()) {
        auto* bullet = static_cast<BulletBase*>(entry.second);
        if (bullet->IsFlag(BULLET_FLAG_IN_HOLE) ||
            (bullet->GetInfo() && bullet->GetInfo()->type == kSatelliteBulletType))
            continue;
        const float d2 = bullet->getPosition().distanceSquared(getPosition());
        if (d2 > m_fRadius2) continue;
        // The flag keeps a later pass, or another hole, from capturing this bullet again.
        bullet->SetFlag(BULLET_FLAG_IN_HOLE);
        m_mapCaptured[entry.first] = true;
        m_mapLastDistance2[entry.first] = d2;
    }
}

bool BossSkillHole::Pull(float dt) {
    // Walks a copy because OnHurt may close the hole, and OnDestroy clears the map.
    const std::map<int, bool> captured = m_mapCaptured;
    for (const auto& entry : captured) {
        BulletBase* bullet = entry.second ? LiveBullet(entry.first) : nullptr;
        if (!bullet) continue;
        const engine::Vec2 speed =
            (getPosition() - bullet->getPosition()).getNormalized() * m_pInfo->m_fSpeed;
        bullet->setPosition(bullet->getPosition() + speed * dt);
        const float d2 = bullet->getPosition().distanceSquared(getPosition());
        // At half the radius the squared ratio is 0.25, so the scale is 0.45.
        if (m_fRadius2 > 0 && d2 / m_fRadius2 <= 1) bullet->setScale(d2 / m_fRadius2 + 0.2f);
        // Eaten within 10 units of the centre, or once a step leaves it farther away than before,
        // as after an overshoot.
        if (d2 > 100 && d2 <= m_mapLastDistance2[entry.first]) {
            m_mapLastDistance2[entry.first] = d2;
            continue;
        }
        m_mapCaptured[entry.first] = false;
        bullet->OnDestroy();
        OnHurt(1);
        if (m_bDestroyed) return false;
    }
    return true;
}

void BossSkillHole::OnHurt(int) {
    if (m_bDestroyed) return;
    if (--m_nCapacity < 1) OnDestroy();
}

void BossSkillHole::OnDestroy() {
    if (m_bDestroyed) return;
    // Bullets still on their way in become free for another hole.
    for (const auto& entry : m_mapCaptured)
        if (BulletBase* bullet = entry.second ? LiveBullet(entry.first) : nullptr)
            bullet->ResetFlag(BULLET_FLAG_IN_HOLE);
    m_mapCaptured.clear();
    TellBoss();
    ShowEffectHere(m_pInfo->m_strDeathParticle);
    BossThing::OnDestroy();
}

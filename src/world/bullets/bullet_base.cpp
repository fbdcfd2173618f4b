#include "world/bullets/bullet_base.h"

#include <cmath>
#include <map>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "app/game_world_layer.h"
#include "boss/boss_thing.h"
#include "common/sound_manager.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "world/bullets/bullet_kinds.h"
#include "world/collider_shape.h"

using engine::Vec2;

namespace {

using Creator = BulletBase* (*)(const sBulletInfo*, Vec2, Vec2);

template <class T>
BulletBase* Make(const sBulletInfo* info, Vec2 direction, Vec2 target) {
    return engine::create<T>(info, direction, target);
}

// The class behind each bullet type. The satellite drone is made by its own class once it exists.
const std::map<int, Creator>& Kinds() {
    static const std::map<int, Creator> kinds = {
        {BULLET_GENERAL, Make<BulletGeneral>}, {BULLET_FIRE_BALL, Make<BulletFireBall>},
        {BULLET_SPLIT, Make<BulletSplit>},     {BULLET_PASS, Make<BulletPass>},
        {BULLET_FOLLOW, Make<BulletFollow>},   {BULLET_ANIMAL, Make<BulletAnimal>},
    };
    return kinds;
}

}  // namespace

BulletBase* BulletBase::CreateBullet(int id, Vec2 direction, Vec2 target) {
    const sBulletInfo* info = DataCenter::GetInstance()->GetBulletInfo(id);
    if (!info || !info->pParam) return nullptr;
    auto kind = Kinds().find(info->type);
    return kind == Kinds().end() ? nullptr : kind->second(info, direction, target);
}

bool BulletBase::init(const sBulletInfo* info, Vec2 direction, Vec2 target) {
    if (!Thing::init() || !info || !info->pParam) return false;
    m_pInfo = info;
    m_vec2Direction = direction;
    m_vec2Target = target;
    if (engine::Node* layer = GetMainSubLayer(m_nSubLayer)) layer->addChild(this);
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData();
    const float bonus = record ? record->m_fDamageBonusPer : 0.0f;
    m_nBossDamage = static_cast<int32_t>(static_cast<float>(info->pParam->bossDamage) * (1.0f + bonus));
    return true;
}

void BulletBase::OnDestroy() {
    if (m_bDestroyed) return;
    m_bDestroyed = true;
    removeFromParent();
}

void BulletBase::PlaySoundEffect(int index) {
    if (index < 0 || index >= static_cast<int>(m_pInfo->sound.size())) return;
    SoundManager::GetInstance()->PlayEffect(m_pInfo->sound[index]);
}

void BulletBase::AddParticle(engine::Node* node, int subLayer) {
    if (!node) return;
    if (engine::Node* layer = GetMainSubLayer(subLayer)) layer->addChild(node);
}

void BulletBase::BeHitEffect(float rotation) {
    ParticleBase* effect = ParticleManager::GetInstance()->CreateParticle(m_pInfo->pParam->hitRes);
    if (!effect) return;
    effect->setPosition(getPosition());
    effect->setRotation(rotation);
    AddParticle(effect, MAIN_LAYER_EFFECT);
}

float BulletBase::FacingRotation(const Vec2& direction) {
    return 90.0f - std::atan2(direction.y, direction.x) * 57.29578f;
}

BossThing* BulletBase::AsBossThing(Thing* thing) {
    return dynamic_cast<BossThing*>(thing);
}

engine::Node* BulletBase::GetMainSubLayer(int subLayer) {
    GameScene* scene = GameScene::GetInstance();
    auto* world = scene ? dynamic_cast<GameWorldLayer*>(scene->GetLayer(SCENE_LAYER_WORLD)) : nullptr;
    auto* main = world ? dynamic_cast<GameMainLayer*>(world->GetLayer(WORLD_LAYER_MAIN)) : nullptr;
    return main ? main->GetLayer(subLayer) : nullptr;
}

void BulletBase::CreatePicture(const std::string& res) {
    m_pPicture = ParticleManager::GetInstance()->CreateParticle(res);
    if (!m_pPicture) return;
    m_pPicture->setRotation(FacingRotation(m_vec2Direction));
    addChild(m_pPicture);
}

void BulletBase::RemovePicture() {
    if (!m_pPicture) return;
    m_pPicture->removeFromParent();
    m_pPicture = nullptr;
}

void BulletBase::InitShot(const std::string& res, float collider, float speed) {
    CreatePicture(res);
    AddCircleCollider(collider);
    m_vec2Velocity = m_vec2Direction * speed;
}

void BulletBase::AddCircleCollider(float radius) {
    AddCollider(ColliderCircle::Create(Vec2::ZERO, radius));
}

void BulletBase::AddBoxCollider(const engine::Rect& rect) {
    AddCollider(ColliderBox::Create(rect));
}

BossThing* BulletBase::FindBossInContact() {
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return nullptr;
    // A copy: a hurt boss thing may make or end others.
    const std::map<int, Thing*> things = scene->GetAllBossThing();
    for (const auto& entry : things) {
        BossThing* boss = AsBossThing(entry.second);
        if (boss && boss->CanAttack(GetID()) && ColliderShape::ColliderThing(this, boss)) return boss;
    }
    return nullptr;
}

bool BulletBase::HurtBossInContact() {
    BossThing* boss = FindBossInContact();
    if (!boss) return false;
    boss->OnHurt(m_nBossDamage);
    BeHitBossEffect(boss->getPosition());
    OnDestroy();
    return true;
}

void BulletBase::RecordStartPos() {
    if (m_bStartRecorded) return;
    m_vec2StartPos = getPosition();
    m_bStartRecorded = true;
}

float BulletBase::GetPictureRotation() const {
    return m_pPicture ? m_pPicture->getRotation() : FacingRotation(m_vec2Direction);
}

bool BulletBase::IsAimReached() const {
    return getPosition().distanceSquared(m_vec2StartPos) >= m_vec2Target.distanceSquared(m_vec2StartPos);
}

/*
 * Turns a bullet row into a bullet of the matching class and supplies the steps those classes
 * share. CreateBullet looks up the row and its kind; the init here stores row, direction and
 * target and joins a layer, so helpers that read them work only afterwards. FlyOneFrame is the
 * shared flight step: it moves, checks the world and looks for a boss. OnDestroy may be called
 * from inside these helpers, so callers must stop once one reports the end.
 */
#include "world/bullets/bullet_base.h"

#include <cmath>
#include <map>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "boss/boss_thing.h"
#include "common/sound_manager.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/base/saturating.h"
#include "world/bullets/bullet_kinds.h"
#include "world/collider_shape.h"

using engine::Vec2;

namespace {

using Creator = BulletBase* (*)(const sBulletInfo*, Vec2, Vec2);

template <class T>
BulletBase* Make(const sBulletInfo* info, Vec2 direction, Vec2 target) {
    return engine::create<T>(info, direction, target);
}

// The class behind each bullet type.
const std::map<int, Creator>& Kinds() {
    // Built once, at the first call. A type without an entry here makes CreateBullet return null.
    static const std::map<int, Creator> kKinds = {
        {BULLET_GENERAL, Make<BulletGeneral>},
        {BULLET_EXPLODE, Make<BulletExplode>},
        {BULLET_FREEZE, Make<BulletFreeze>},
        {BULLET_SPLIT, Make<BulletSplit>},
        {BULLET_WAVE, Make<BulletWave>},
        {BULLET_VORTEX, Make<BulletVortex>},
        {BULLET_FOLLOW, Make<BulletFollow>},
        {BULLET_ARROW, Make<BulletArrow>},
        {BULLET_LIKE, Make<BulletLike>},
        {BULLET_FIRE_BALL, Make<BulletFireBall>},
        {BULLET_BUBBLE, Make<BulletBubble>},
        {BULLET_BOARD, Make<BulletBoard>},
        {BULLET_WORD, Make<BulletWord>},
        {BULLET_SHOT_GUN, Make<BulletShotGun>},
        {BULLET_LASER, Make<BulletLaser>},
        {BULLET_LIGHTNING, Make<BulletLightning>},
        {BULLET_SPLIT_LINE, Make<BulletSplitLine>},
        {BULLET_SATELLITE, Make<BulletSatellite>},
        {BULLET_PRODUCE, Make<BulletProduce>},
        {BULLET_PASS, Make<BulletPass>},
        {BULLET_ANIMAL, Make<BulletAnimal>},
        {BULLET_DELAY, Make<BulletDelay>},
        {BULLET_XI_CHEN_QI, Make<BulletXiChenQi>},
    };
    return kKinds;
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
    // The bullet joins its layer before it has a position; the caller sets one after creation.
    if (engine::Node* layer = GetMainSubLayer(m_nSubLayer)) layer->addChild(this);
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData();
    const float bonus = record ? record->m_fDamageBonusPer : 0.0f;
    // Fixed at creation, so a later change of the bonus leaves this bullet alone. A boss damage of
    // 200 with a bonus of 0.25 gives 250.
    m_nBossDamage =
        engine::SaturatingCast<int32_t>(static_cast<float>(info->pParam->bossDamage) * (1.0f + bonus));
    return true;
}

void BulletBase::OnDestroy() {
    if (m_bDestroyed) return;
    // The flag goes up before the removal, so a second call does nothing. removeFromParent may
    // free the bullet, so no member is touched after it.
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
    // atan2 measures counter-clockwise from the right, the picture clockwise from up: right (1, 0)
    // gives 90 degrees, up (0, 1) gives 0 and (1, 1) gives 45.
    return 90.0f - std::atan2(direction.y, direction.x) * 57.29578f;
}

BossThing* BulletBase::AsBossThing(Thing* thing) {
    return dynamic_cast<BossThing*>(thing);
}

engine::Node* BulletBase::GetMainSubLayer(int subLayer) {
    GameScene* scene = GameScene::GetInstance();
    GameMainLayer* main = scene ? scene->GetMainLayer() : nullptr;
    return main ? main->GetLayer(subLayer) : nullptr;
}

void BulletBase::CreatePicture(const std::string& res) {
    m_pPicture = ParticleManager::GetInstance()->CreateParticle(res);
    if (!m_pPicture) return;
    // The rotation is set once, from the direction held now; a kind that turns later must turn its
    // picture itself.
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

void BulletBase::setScale(float scale) {
    Thing::setScale(scale);
    // Effects are not children of the bullet, so its scale has to be passed on here, whether or
    // not they follow its moves.
    for (ParticleBase* effect : m_vecEffect) effect->setScale(scale);
}

void BulletBase::setPosition(const Vec2& position) {
    Thing::setPosition(position);
    if (m_bEffectsFollow) {
        for (ParticleBase* effect : m_vecEffect) effect->setPosition(position);
    }
}

// Both overloads pass the move on, so effects follow whichever one a caller uses.
void BulletBase::setPosition(float x, float y) {
    Thing::setPosition(x, y);
    if (m_bEffectsFollow) {
        for (ParticleBase* effect : m_vecEffect) effect->setPosition(getPosition());
    }
}

bool BulletBase::FlyOneFrame(float dt) {
    RecordStartPos();
    MoveBy(m_vec2Velocity * dt);
    if (!IsInWorld()) {
        OnDestroy();
        return false;
    }
    return !HurtBossInContact();
}

ParticleBase* BulletBase::AddRememberedEffect(const std::string& id) {
    ParticleBase* effect = ParticleManager::GetInstance()->CreateParticle(id);
    if (!effect) return nullptr;
    effect->setPosition(getPosition());
    effect->setScale(getScale());
    m_vecEffect.pushBack(effect);
    AddParticle(effect, MAIN_LAYER_EFFECT);
    return effect;
}

void BulletBase::ForgetEffects() {
    for (ParticleBase* effect : m_vecEffect) {
        // An effect may play on after the bullet has gone, so its callbacks are removed before the
        // list lets go of it.
        effect->setMovementEventCallFunc(nullptr);
        effect->setEventCallFunc(nullptr);
    }
    m_vecEffect.clear();
}

void BulletBase::SpawnFan(int id, int n, float angle) {
    // A fan of one flies at the fan's first edge, +angle / 2.
    const float step = n > 1 ? angle / static_cast<float>(n - 1) : 0;
    // Three bullets over 60 degrees give a step of 30 and e = -30, 0, 30; the sign is turned for
    // the rotation, so they fly at +30, 0 and -30 degrees. With n of 0 or less nothing is made.
    float e = -angle / 2;
    for (int i = 0; i < n; ++i, e += step) {
        const Vec2 d = m_vec2Direction.rotateByAngle(Vec2::ZERO, -e * 0.017453293f);
        // A row without a bullet gives nothing; the fan goes on.
        if (BulletBase* child = CreateBullet(id, d, d)) child->setPosition(getPosition());
    }
}

std::vector<BossThing*> BulletBase::GetAttackableBossThings(const std::function<bool(BossThing*)>& test) {
    std::vector<BossThing*> found;
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return found;
    // Hits are gathered before the caller hurts any of them, so damage that changes the scene's
    // map cannot disturb this walk. The test runs last, only on things that can be attacked.
    for (const auto& entry : scene->GetAllBossThing()) {
        BossThing* boss = AsBossThing(entry.second);
        if (boss && boss->CanAttack(GetID()) && test(boss)) found.push_back(boss);
    }
    return found;
}

bool BulletBase::IsTouching(Thing* thing) {
    return ColliderShape::ColliderThing(this, thing) != 0;
}

BossThing* BulletBase::FindBossInContact() {
    const std::vector<BossThing*> found =
        GetAttackableBossThings([this](BossThing* boss) { return IsTouching(boss); });
    return found.empty() ? nullptr : found.front();
}

bool BulletBase::HurtBossInContact() {
    BossThing* boss = FindBossInContact();
    if (!boss) return false;
    boss->OnHurt(m_nBossDamage);
    BeHitBossEffect(boss->getPosition());
    // One hit uses the bullet up, even when it touches several bosses; callers must not go on with
    // it after true.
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
    // Only distance counts, not direction: from (0, 0) with a target at (3, 4), a bullet at (0, 5)
    // has arrived, as 25 >= 25. RecordStartPos must have run first.
    return getPosition().distanceSquared(m_vec2StartPos) >= m_vec2Target.distanceSquared(m_vec2StartPos);
}

/*
 * Shared plumbing for boss skill objects: SetUp builds the collider and main effect and starts the
 * per-frame update, while the other helpers serve the object's end by reporting it to the boss and
 * leaving an effect behind. The boss is held by id and looked up on each use, so no pointer to it
 * can dangle.
 */
#include "boss/boss_skill_object.h"

#include "app/game_scene.h"
#include "boss/boss.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/app/director.h"
#include "world/collider_shape.h"

void BossSkillObject::SetBoss(Boss* boss) {
    m_nBossThingID = boss ? boss->GetID() : 0;
}

Boss* BossSkillObject::GetBoss() const {
    GameScene* scene = GameScene::GetInstance();
    Thing* thing = scene && m_nBossThingID ? scene->GetThing(m_nBossThingID) : nullptr;
    // The type check guards the cast, since the id lookup returns a plain Thing.
    return thing && thing->GetType() == THING_BOSS ? static_cast<Boss*>(thing) : nullptr;
}

bool BossSkillObject::SetUp(float radius, const std::string& effect) {
    if (!Thing::init()) return false;
    m_fRadius = radius;
    AddCollider(ColliderCircle::Create(engine::Vec2::ZERO, radius));
    if (!effect.empty() && (m_pEffect = MakeEffect(effect))) addChild(m_pEffect);
    scheduleUpdate();
    return true;
}

engine::Node* BossSkillObject::MakeEffect(const std::string& id) {
    return ParticleManager::GetInstance()->CreateParticle(id);
}

void BossSkillObject::ShowEffectHere(const std::string& effect) {
    engine::Node* parent = getParent();
    if (!parent || effect.empty()) return;
    if (engine::Node* node = MakeEffect(effect)) {
        node->setPosition(getPosition());
        // Added to the parent, not to this object, so the effect outlives its removal.
        parent->addChild(node);
    }
}

void BossSkillObject::TellBoss() {
    if (Boss* boss = GetBoss()) boss->OnSkillEmitedThingDestroy(GetID());
}

float BossSkillObject::WorldWidth() {
    GameScene* scene = GameScene::GetInstance();
    return scene ? scene->GetWorldSize().width : engine::Director::getInstance()->getVisibleSize().width;
}

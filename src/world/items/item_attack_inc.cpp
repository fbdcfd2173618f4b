/*
 * Boosts the attack speed of randomly drawn towers for a limited time and takes the boost back at
 * the end. init picks the towers and starts the per-frame update, which counts the time down and
 * drops towers that have gone. m_mapTowerEffect is the record of what must be undone: OnDestroy
 * walks it, reverses each boost and empties it. Towers are kept by thing id and looked up anew,
 * because they can vanish while the item runs.
 */
#include "world/items/item_attack_inc.h"

#include <vector>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "boss/boss_thing.h"
#include "common/tools.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "world/base.h"
#include "world/tower_base.h"

namespace {

// Height of the effect above the boosted tower's base.
const float kEffectHeight = 55;

// Null when there is no scene, the id is gone or the thing is not a tower.
TowerBase* FindTower(int thingID) {
    GameScene* scene = GameScene::GetInstance();
    return scene ? dynamic_cast<TowerBase*>(scene->GetThing(thingID)) : nullptr;
}

}  // namespace

// Covers an item deleted without OnDestroy: the retained effects are released, but no tower is
// touched. After OnDestroy the map is empty and this does nothing.
ItemAttackInc::~ItemAttackInc() {
    for (auto& entry : m_mapTowerEffect) RemoveEffect(entry.second);
}

// Checks everything it needs before boosting, so a refused item leaves no tower changed.
bool ItemAttackInc::init(sItemInfo* info) {
    const auto* param = info ? info->GetParam<sItemInfo::sAttackIncParamInfo>() : nullptr;
    GameScene* scene = GameScene::GetInstance();
    engine::Node* layer = GetMainSubLayer(MAIN_LAYER_ITEM);
    if (!param || !scene || !layer || !ItemBase::init(info)) return false;

    std::vector<int> towers;
    for (const auto& entry : scene->GetAllTower()) towers.push_back(entry.first);
    for (int id : RandInVector(towers, param->m_nNum)) BoostTower(id, *param);

    layer->addChild(this);
    m_fTimeLeft = info->m_fTime;
    BurstBossBubbles();
    scheduleUpdate();
    return true;
}

// The effect is optional: without a particle or layer the tower is still boosted and stored with a
// null effect, so that OnDestroy can reverse it.
void ItemAttackInc::BoostTower(int towerID, const sItemInfo::sAttackIncParamInfo& param) {
    TowerBase* tower = FindTower(towerID);
    if (!tower) return;
    engine::Node* effect = ParticleManager::GetInstance()->CreateParticle(param.m_strRes);
    engine::Node* layer = GetMainSubLayer(MAIN_LAYER_EFFECT);
    if (effect && layer) {
        // The map's own reference, given back in RemoveEffect; it keeps the pointer valid even if
        // the layer drops the effect first.
        effect->retain();
        layer->addChild(effect);
        engine::Vec2 foot = tower->GetBase() ? tower->GetBase()->getPosition() : tower->getPosition();
        effect->setPosition(foot + engine::Vec2(0, kEffectHeight));
    } else {
        effect = nullptr;
    }
    m_mapTowerEffect[towerID] = effect;
    tower->IncreaseAttackSpeed(param.m_fAttackSpeedIncPer);
    tower->AddItem(GetID());
}

void ItemAttackInc::BurstBossBubbles() {
    // Gathered first and destroyed afterwards, so that an ending bubble cannot disturb the walk
    // over the scene's map.
    std::vector<BossThing*> bubbles;
    for (const auto& entry : GameScene::GetInstance()->GetAllBossThing()) {
        auto* thing = dynamic_cast<BossThing*>(entry.second);
        if (thing && thing->GetBossThingType() == BOSS_THING_BUBBLE) bubbles.push_back(thing);
    }
    for (BossThing* bubble : bubbles) bubble->OnDestroy();
}

void ItemAttackInc::update(float dt) {
    if (m_bPause || m_bDestroyed) return;
    m_fTimeLeft -= dt;
    if (m_fTimeLeft <= 0) {
        OnDestroy(0);
        return;
    }
    // A tower sold or replaced meanwhile loses its effect; the end of the item leaves it alone.
    for (auto it = m_mapTowerEffect.begin(); it != m_mapTowerEffect.end();) {
        if (FindTower(it->first)) {
            ++it;
            continue;
        }
        RemoveEffect(it->second);
        // erase returns the following entry, which keeps the loop valid while removing.
        it = m_mapTowerEffect.erase(it);
    }
}

void ItemAttackInc::OnDestroy(int reason) {
    if (m_bDestroyed) return;
    const auto* param = m_pInfo->GetParam<sItemInfo::sAttackIncParamInfo>();
    for (auto& entry : m_mapTowerEffect) {
        if (TowerBase* tower = FindTower(entry.first)) {
            // Passes the negated amount given in BoostTower: a boost of 0.5 is matched by -0.5.
            tower->IncreaseAttackSpeed(-param->m_fAttackSpeedIncPer);
            tower->RemoveItem(GetID());
        }
        RemoveEffect(entry.second);
    }
    m_mapTowerEffect.clear();
    // Called last, since it takes the item out of its layer, which may drop the last reference to
    // it.
    ItemBase::OnDestroy(reason);
}

void ItemAttackInc::RemoveEffect(engine::Node* effect) {
    if (!effect) return;
    effect->removeFromParent();
    effect->release();
}

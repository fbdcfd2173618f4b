/*
 * Sends an effect across the screen and, once it arrives, pauses the linger time of the bosses
 * present for the row's duration. update has two phases, chosen by m_bFlying: first it moves the
 * effect until Arrive pauses the bosses, then it counts the time down. OnDestroy resumes the
 * bosses and removes the effect. A single retained effect is held at a time, swapped by
 * ShowEffect.
 */
#include "world/items/item_lock_time.h"

#include <cmath>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "boss/boss.h"
#include "boss/boss_manager.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/app/director.h"

namespace {

// The flight starts this high above the bottom middle of the screen and ends this far from the top left.
const float kStartY = 40;
// x counts from the left edge and y down from the top; GetDestination turns y into a height from
// the bottom.
const engine::Vec2 kDestinationFromTopLeft(56, 40);

engine::Node* UiLayer() {
    GameScene* scene = GameScene::GetInstance();
    return scene ? scene->GetLayer(SCENE_LAYER_UI) : nullptr;
}

}  // namespace

ItemLockTime::~ItemLockTime() {
    RemoveEffect();
}

// With a visible height of 640 the result is (56, 600).
engine::Vec2 ItemLockTime::GetDestination() {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return engine::Vec2(kDestinationFromTopLeft.x, visible.height - kDestinationFromTopLeft.y);
}

bool ItemLockTime::init(sItemInfo* info) {
    const auto* param = info ? info->GetParam<sItemInfo::sLockTimeParamInfo>() : nullptr;
    engine::Node* layer = GetMainSubLayer(MAIN_LAYER_ITEM);
    if (!param || !layer || !UiLayer() || !ItemBase::init(info)) return false;
    layer->addChild(this);

    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Vec2 start(visible.width / 2, kStartY);
    engine::Vec2 way = GetDestination() - start;
    m_vec2Velocity = way.getNormalized() * param->m_fSpeed;
    m_vec2FlyPos = start;
    ShowEffect(param->m_strFlyRes, start);
    // Turns the mathematical angle into one measured clockwise from up: a way straight up gives 90
    // - 90 = 0, one to the right 90 - 0 = 90.
    if (m_pEffect) m_pEffect->setRotation(90 - std::atan2(way.y, way.x) * 180 / static_cast<float>(M_PI));
    // Set here but not counted during the flight, so the lock lasts the full time after arrival.
    m_fTimeLeft = info->m_fTime;
    m_bFlying = true;
    scheduleUpdate();
    return true;
}

void ItemLockTime::update(float dt) {
    if (m_bPause || m_bDestroyed) return;
    if (m_bFlying) {
        // The flight keeps its own place, so that a row without a flying effect locks just as late.
        m_vec2FlyPos += m_vec2Velocity * dt;
        if (m_pEffect) m_pEffect->setPosition(m_vec2FlyPos);
        // Height alone decides, since the flight climbs from kStartY. The last step may overshoot,
        // which is why the lock effect is placed at GetDestination instead of the flown position.
        if (m_vec2FlyPos.y >= GetDestination().y) Arrive();
        return;
    }
    m_fTimeLeft -= dt;
    if (m_fTimeLeft > 0) return;
    engine::Node* layer = UiLayer();
    const auto* param = m_pInfo->GetParam<sItemInfo::sLockTimeParamInfo>();
    engine::Node* end = ParticleManager::GetInstance()->CreateParticle(param->m_strEndRes);
    // Shown only when the time runs out, not when the item is ended from outside. It is not
    // retained; the layer holds it.
    if (end && layer) {
        end->setPosition(GetDestination());
        layer->addChild(end);
    }
    OnDestroy(0);
}

// Pauses only the bosses present at this moment; one that appears later is not paused by this
// item.
void ItemLockTime::Arrive() {
    m_bFlying = false;
    bool any = false;
    ForEachBoss([&any](Boss* boss) {
        boss->PauseLingerTime();
        any = true;
    });
    // Without a boss the flying effect stays where it stopped.
    if (any) ShowEffect(m_pInfo->GetParam<sItemInfo::sLockTimeParamInfo>()->m_strLockRes, GetDestination());
}

template <class Call>
void ItemLockTime::ForEachBoss(Call call) {
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return;
    for (const auto& entry : BossManager::GetInstance()->GetAllBoss()) {
        if (!entry.second) continue;
        if (auto* boss = dynamic_cast<Boss*>(scene->GetThing(entry.first))) call(boss);
    }
}

// Resumes the bosses before the base call, which may free the item.
void ItemLockTime::OnDestroy(int reason) {
    if (m_bDestroyed) return;
    ForEachBoss([](Boss* boss) { boss->ResmueLingerTime(); });
    RemoveEffect();
    ItemBase::OnDestroy(reason);
}

// The old effect goes first in any case, so an empty id or a failed particle leaves none showing.
void ItemLockTime::ShowEffect(const std::string& id, engine::Vec2 at) {
    RemoveEffect();
    engine::Node* layer = UiLayer();
    m_pEffect = id.empty() ? nullptr : ParticleManager::GetInstance()->CreateParticle(id);
    if (!m_pEffect || !layer) {
        m_pEffect = nullptr;
        return;
    }
    m_pEffect->retain();
    m_pEffect->setPosition(at);
    layer->addChild(m_pEffect);
}

void ItemLockTime::RemoveEffect() {
    if (!m_pEffect) return;
    m_pEffect->removeFromParent();
    m_pEffect->release();
    // Cleared so that a second call, such as the destructor's after OnDestroy, does not release
    // twice.
    m_pEffect = nullptr;
}

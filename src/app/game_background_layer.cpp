/*
 * Keeps one particle effect as the backdrop of the world being shown. init picks it from the scene
 * row of the shown player's level and then subscribes to scene level changes. Each such change,
 * while the own world is running, swaps the effect for that of the own record's level. The
 * destructor ends the subscription, because its callback holds a raw pointer to the layer.
 */
#include "app/game_background_layer.h"

#include "common/custom_events.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/app/director.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_custom.h"
#include "online/client_manager.h"

using namespace engine;

GameBackgroundLayer* GameBackgroundLayer::create() {
    return engine::create<GameBackgroundLayer>();
}

GameBackgroundLayer::~GameBackgroundLayer() {
    Director::getInstance()->getEventDispatcher()->removeEventListener(m_pListener);
}

bool GameBackgroundLayer::init() {
    if (!Layer::init()) return false;
    const sGlobalData* shown = ClientManager::GetInstance()->GetCurSceneUserGlobalData();
    const sSceneInfo* scene = shown ? DataCenter::GetInstance()->GetSceneInfo(shown->m_nSceneLevel) : nullptr;
    if (!scene) return false;
    m_pBackground = ParticleManager::GetInstance()->CreateParticle(scene->src);
    if (m_pBackground) {
        m_pBackground->setAnchorPoint(Vec2(0.5f, 0));
        addChild(m_pBackground);
        // Half the world's width centres the picture, since its anchor is the bottom middle: a
        // world 960 wide puts it at x 480.
        m_pBackground->setPosition(scene->size.width / 2, 0);
    }
    m_pListener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        EVENT_SCENE_LEVEL_CHANGE, [this](EventCustom*) { OnSceneLevelChange(); });
    return true;
}

void GameBackgroundLayer::OnSceneLevelChange() {
    // The change concerns the own record, so the backdrop of a visited world stays.
    if (!ClientManager::GetInstance()->IsSelfGameRunning()) return;
    const sGlobalData* own = SaveDataCenter::GetInstance()->GetGlobalData(true);
    const sSceneInfo* scene = own ? DataCenter::GetInstance()->GetSceneInfo(own->m_nSceneLevel) : nullptr;
    if (!scene) return;
    if (m_pBackground) m_pBackground->removeFromParent();
    m_pBackground = ParticleManager::GetInstance()->CreateParticle(scene->src);
    if (!m_pBackground) return;
    addChild(m_pBackground);
    m_pBackground->setPosition(scene->size.width / 2, scene->size.height / 2);
}

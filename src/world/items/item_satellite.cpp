/*
 * Launches a row of drones and ends itself once they are gone. init joins the item layer, creates
 * the drones at the launch point and sends them to evenly spaced waiting places; update looks for
 * survivors, and OnDestroy takes the rest down with the item. Drones are remembered by thing id
 * and looked up again at each use, so one that has vanished is simply not found.
 */
#include "world/items/item_satellite.h"

#include <algorithm>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "engine/app/director.h"
#include "world/bullets/bullet_satellite.h"

namespace {

// Where the drones leave from, on the screen.
const engine::Vec2 kLaunchPoint(386, 70);

BulletBase* FindDrone(int thingID) {
    GameScene* scene = GameScene::GetInstance();
    return scene ? dynamic_cast<BulletBase*>(scene->GetThing(thingID)) : nullptr;
}

}  // namespace

bool ItemSatellite::init(sItemInfo* info) {
    const auto* param = info ? info->GetParam<sItemInfo::sSatelliteParamInfo>() : nullptr;
    GameScene* scene = GameScene::GetInstance();
    engine::Node* layer = GetMainSubLayer(MAIN_LAYER_ITEM);
    if (!param || !scene || !layer || !ItemBase::init(info)) return false;
    layer->addChild(this);

    // Screen points become the main layer's by taking off the world layer's scroll.
    engine::Vec2 scroll = scene->GetLayer(SCENE_LAYER_WORLD)->getPosition();
    float step = engine::Director::getInstance()->getVisibleSize().width / (param->m_nNum + 1);
    setPosition(kLaunchPoint - scroll);
    int placed = 0;
    for (int tried = 0; tried < param->m_nNum; ++tried) {
        auto* drone = dynamic_cast<BulletSatellite*>(
            BulletBase::CreateBullet(param->m_nSatelliteBulletID, engine::Vec2::ZERO, engine::Vec2::ZERO));
        if (!drone) continue;
        // Counting the drones made, not the tries, keeps the row free of gaps: with a width of 640
        // and three drones the step is 160 and the screen places are 160, 320 and 480.
        ++placed;
        drone->setPosition(getPosition());  // a bullet joins its own layer as it is made
        drone->SetIdlePos(engine::Vec2(placed * step, param->m_fStandByHeight) - scroll);
        drone->SetState(BulletSatellite::STATE_FLY_TO_IDLE);
        m_vecDrone.push_back(drone->GetID());
    }
    scheduleUpdate();
    return true;
}

void ItemSatellite::update(float) {
    if (m_bPause || m_bDestroyed) return;
    // Also true for an empty list, so an item whose drones could not be made ends at its first
    // running update.
    if (std::none_of(m_vecDrone.begin(), m_vecDrone.end(), [](int id) { return FindDrone(id) != nullptr; }))
        OnDestroy(0);
}

void ItemSatellite::OnDestroy(int reason) {
    if (m_bDestroyed) return;
    for (int id : m_vecDrone) {
        if (BulletBase* drone = FindDrone(id)) drone->OnDestroy();
    }
    m_vecDrone.clear();
    ItemBase::OnDestroy(reason);
}

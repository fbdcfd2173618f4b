/*
 * Walks a collector back and forth along the ground and lets it pull in and catch coins. Creation
 * loads the level's record, collider and armature; each update then moves first and looks for
 * coins from the new place. The lasting walker asks the scene's grid for coins in a zone around
 * it, while the temporary one goes through all coins and removes itself when its time is up.
 */
#include "world/collector.h"

#include <algorithm>
#include <new>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "app/game_world_layer.h"
#include "app/platform.h"
#include "common/custom_events.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_custom.h"
#include "online/client_manager.h"
#include "world/coin.h"
#include "world/collider_shape.h"

using engine::Vec2;

namespace {

template <class T>
T* Create(int level) {
    auto* thing = new (std::nothrow) T();
    if (!thing) return nullptr;
    if (!thing->init(level)) {
        delete thing;
        return nullptr;
    }
    thing->autorelease();
    return thing;
}

}  // namespace

Collector* Collector::CreateCollector(int level) {
    return Create<Collector>(level);
}

FastCollector* FastCollector::create(int level) {
    return Create<FastCollector>(level);
}

// Both init methods carry on whatever this returns. The armature is set last and only with a
// record present, so a non-null m_pArmature also vouches for m_pInfo, which is why update tests
// just the armature before using both.
bool Collector::SetUpWalker(int level) {
    const sGlobalData* record = ClientManager::GetInstance()->GetCurSceneUserGlobalData();
    m_pInfo = record ? DataCenter::GetInstance()->GetCollectorInfo(level, record->m_nSceneLevel) : nullptr;
    if (!m_pInfo || m_pInfo->src.empty()) return false;
    m_rectCollider = m_pInfo->collider;
    AddCollider(ColliderBox::Create(m_rectCollider));
    m_fSpeed = m_pInfo->speed;
    const std::string& name = m_pInfo->src;
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("Image/Collect/" + name + "/" + name +
                                                                    ".ExportJson");
    m_pArmature = engine::Armature::create(name);
    if (!m_pArmature) return true;
    m_pArmature->getAnimation()->play("move", -1, 1);
    m_pArmature->getAnimation()->setSpeedScale(m_pInfo->srcSpeedScale);
    m_pArmature->setScale(-m_pInfo->scale, m_pInfo->scale);
    addChild(m_pArmature);
    return true;
}

bool Collector::init(int level) {
    if (!Thing::init()) return false;
    SetUpWalker(level);
    m_vecListener.push_back(
        getEventDispatcher()->addCustomEventListener(EVENT_SCENE_LEVEL_CHANGE, [this](engine::EventCustom*) {
            if (ClientManager::GetInstance()->IsSelfGameRunning()) setPositionY(Platform::GetGroundY());
        }));
    scheduleUpdate();
    return true;
}

void Collector::onEnter() {
    Thing::onEnter();
    setPositionY(Platform::GetGroundY());
}

// Flips the sign instead of setting it, so the early return matters: a second call with the same
// direction would turn the walker round. The mirrored scale also mirrors the collider in the
// overlap test.
void Collector::SetDirection(int direction) {
    if (direction == m_nDirection) return;
    m_fSpeed = -m_fSpeed;
    setScaleX(-getScaleX());
    m_nDirection = direction;
}

void Collector::Walk(float dt) {
    const float worldWidth = GameScene::GetInstance()->GetWorldSize().width;
    const float cx = m_rectCollider.origin.x, cw = m_rectCollider.size.width;
    float x = getPositionX() + dt * m_fSpeed;
    if (m_nDirection == 1 && x + cx < 0) {
        x = -cx;
        SetDirection(0);
    } else if (m_nDirection == 0 && x + cx + cw > worldWidth) {
        // With a collider from -30 to 30 in a world 1000 wide, a step to 975 puts the right side
        // at 1005, so x goes back to 970 and the walker turns.
        x = worldWidth - cw - cx;
        SetDirection(1);
    }
    setPositionX(x);
}

void Collector::PullAndCatch(Coin* coin, float pullBelowY) {
    if (coin->getPositionY() < pullBelowY) {
        const Vec2 toward = (getPosition() - coin->getPosition()).getNormalized();
        // Replaces the coin's velocity instead of adding to it, so the coin heads straight for the
        // walker at suckPower.
        coin->SetSpeed(toward * m_pInfo->suckPower, false);
    }
    if (ColliderShape::ColliderThing(this, coin)) coin->OnCatch();
}

void Collector::update(float dt) {
    if (!m_pArmature) return;
    Walk(dt);
    // At least the collider's size, so a coin that touches the walker outside a smaller pull zone
    // still reaches the catch test.
    const float width = std::max(m_pInfo->suckWidth, m_rectCollider.size.width);
    const float height = std::max(m_pInfo->suckHeight, m_rectCollider.size.height);
    const engine::Rect zone(getPositionX() - width / 2, getPositionY(), width, height);
    const float pullBelowY = getPositionY() + m_pInfo->suckHeight;
    GameScene::GetInstance()->GetRectGridCoinDoFunctor(zone, [this, pullBelowY](Coin* coin) {
        PullAndCatch(coin, pullBelowY);
        return true;
    });
}

bool FastCollector::init(int level) {
    if (!Thing::init()) return false;
    SetUpWalker(level);
    auto* world = static_cast<GameWorldLayer*>(GameScene::GetInstance()->GetLayer(SCENE_LAYER_WORLD));
    if (engine::Node* main = world ? world->GetLayer(WORLD_LAYER_MAIN) : nullptr) main->addChild(this);
    setPositionY(Platform::GetGroundY());
    scheduleUpdate();
    return true;
}

void FastCollector::update(float dt) {
    // The duration starts at 0, so SetDuration has to come before the first update or the walker
    // leaves at once. Counting comes before the armature test so that a walker without one also
    // goes.
    m_fDuration -= dt;
    if (m_fDuration <= 0) {
        // May release the last reference, hence the return right after.
        removeFromParent();
        return;
    }
    if (!m_pArmature) return;
    Walk(dt);
    // Measured from the world's bottom, not from the walker.
    const float pullBelowY = m_pInfo->suckHeight;
    for (auto& entry : GameScene::GetInstance()->GetAllCoin()) PullAndCatch(entry.second, pullBelowY);
}

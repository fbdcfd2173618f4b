/*
 * Builds a tower slot from its configuration row, keeps it placed relative to the middle of the
 * world and tracks one touch on it. CreateBase runs init, which needs the row first, since
 * collider, place and picture all come from it. Later calls move the slot together with its tower,
 * show or hide the picture, or remember which touch began inside the collider.
 */
#include "world/base.h"

#include <new>

#include "app/game_scene.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_touch_all_at_once.h"
#include "engine/events/touch.h"
#include "world/tower_base.h"

using engine::Vec2;

Base* Base::CreateBase(int id) {
    auto* base = new (std::nothrow) Base();
    if (!base) return nullptr;
    // A base that failed is deleted directly, as it has not yet been handed to the autorelease
    // pool.
    if (!base->init(id)) {
        delete base;
        return nullptr;
    }
    base->autorelease();
    return base;
}

bool Base::init(int id) {
    if (!Thing::init()) return false;
    m_pInfo = DataCenter::GetInstance()->GetBaseInfo(id);
    if (!m_pInfo) return false;
    m_rectCollider = m_pInfo->collider;
    setPosition(PlaceInWorld());
    auto* touch = engine::EventListenerTouchAllAtOnce::create();
    touch->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
        OnTouchesBegan(touches);
    };
    touch->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
        OnTouchesEnded(touches);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    m_pPicture = ParticleManager::GetInstance()->CreateParticle(m_pInfo->res);
    if (m_pPicture) addChild(m_pPicture);
    return true;
}

// The row's x counts from the middle of the world: width 1000 and x -200 give 300. Without a scene
// the width counts as 0, which leaves x itself.
Vec2 Base::PlaceInWorld() const {
    GameScene* scene = GameScene::GetInstance();
    const float width = scene ? scene->GetWorldSize().width : 0;
    return Vec2(width / 2 + m_pInfo->x, m_pInfo->y);
}

bool Base::IsUnLock() {
    return SaveDataCenter::GetInstance()->IsBaseUnlock(m_pInfo->id);
}

void Base::OnLock() {
    if (m_pPicture) m_pPicture->setVisible(false);
}

void Base::OnUnLock() {
    if (m_pPicture) m_pPicture->setVisible(true);
}

void Base::OnUpdatePos() {
    setPosition(PlaceInWorld());
    if (m_pTower) m_pTower->setPosition(getPosition());
}

bool Base::IsContainPoint(Vec2 screenPoint) {
    const Vec2 origin = GetScreenOrigin();
    const engine::Rect area(origin + m_rectCollider.origin, m_rectCollider.size);
    return area.containsPoint(screenPoint);
}

// Only the first touch inside the collider is taken from a batch; its id stays until that touch
// ends or a later batch brings another hit.
void Base::OnTouchesBegan(const std::vector<engine::Touch*>& touches) {
    for (engine::Touch* touch : touches) {
        if (!IsContainPoint(touch->getLocation())) continue;
        m_nTouchID = touch->getID();
        return;
    }
}

void Base::OnTouchesEnded(const std::vector<engine::Touch*>& touches) {
    for (engine::Touch* touch : touches) {
        if (touch->getID() == m_nTouchID) m_nTouchID = -1;
    }
}

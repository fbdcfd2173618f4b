/*
 * Takes an arrow through the states growing, flying and stuck, and carries coins along by moving
 * them to marker nodes on its picture. While flying, an update moves the arrow, then the pinned
 * coins, then looks for a new coin and last for a boss. Pins hold coin ids instead of pointers, so
 * a coin that has gone is noticed at the next lookup. A pinned coin carries a control count and
 * the arrow flag, and both are given back when it is let go, at the latest in OnDestroy.
 */
#include "world/bullets/bullet_arrow.h"

#include <algorithm>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "engine/platform/random_helper.h"
#include "world/coin.h"
#include "world/collider_shape.h"

using engine::Vec2;

namespace {
constexpr float kDegree = 0.017453293f;
}

bool BulletArrow::init(const sBulletInfo* info, Vec2 direction, Vec2 target) {
    // Set before the base init, which uses it to pick the layer the arrow joins.
    m_nSubLayer = MAIN_LAYER_ARROW;
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sArrowParamInfo>();
    const float turn = engine::random_real(param.angleDiffRange.x, param.angleDiffRange.y);
    m_vec2Direction = direction.rotateByAngle(Vec2::ZERO, turn * kDegree);
    CreatePicture(param.res);
    // Markers hang on the picture; without one a bare node stands in, turned the same way.
    if (!m_pPicture) {
        m_pPicture = engine::Node::create();
        m_pPicture->setRotation(FacingRotation(m_vec2Direction));
        addChild(m_pPicture);
    }
    m_pPicture->setScale(0);
    AddCircleCollider(param.collider);
    m_vec2Velocity = m_vec2Direction * param.speed;
    m_fGrowRate = param.scaleTime > 0 ? 1.0f / param.scaleTime : 0;
    // Slots are spread evenly with both ends used: start 0, end 90 and four coins give 0, 30, 60
    // and 90. A single coin takes the start, which avoids dividing by zero.
    const int n = std::max(param.attackNum, 0);
    for (int k = 0; k < n; ++k)
        m_vecSlot.push_back(n == 1 ? param.startY : param.startY + k * (param.endY - param.startY) / (n - 1));
    m_nState = STATE_GROWING;
    scheduleUpdate();
    return true;
}

bool BulletArrow::IsHitWall() {
    const engine::Size world = GameScene::GetInstance()->GetWorldSize();
    const Vec2 p = getPosition();
    return p.x >= world.width || p.x <= 0 || p.y <= 0 || p.y >= world.height;
}

bool BulletArrow::IsCoinHited(Thing* coin) {
    return coin && std::any_of(m_vecPin.begin(), m_vecPin.end(),
                               [coin](const sPin& pin) { return pin.id == coin->GetID(); });
}

bool BulletArrow::IsCoinHurt(int id) {
    return std::find(m_vecHurt.begin(), m_vecHurt.end(), id) != m_vecHurt.end();
}

void BulletArrow::update(float dt) {
    switch (m_nState) {
        case STATE_GROWING:
            MoveBy(m_vec2Velocity * dt);
            // No scale time: the arrow is grown at once.
            m_fGrow = m_fGrowRate > 0 ? m_fGrow + dt * m_fGrowRate : 1;
            if (m_fGrow >= 1) {
                m_fGrow = 1;
                m_nState = STATE_FLYING;
            }
            m_pPicture->setScale(m_fGrow);
            break;
        case STATE_FLYING:
            Fly(dt);
            break;
        case STATE_STUCK:
            m_fWallTime -= dt;
            if (m_fWallTime < 0) OnDestroy();
            break;
        default:
            break;
    }
}

void BulletArrow::Fly(float dt) {
    MoveBy(m_vec2Velocity * dt);
    if (IsHitWall()) {
        m_nState = STATE_STUCK;
        m_fWallTime = Param<sBulletInfo::sArrowParamInfo>().wallTime;
        MovePins(dt, true);
        return;
    }
    MovePins(dt, false);
    // A full arrow takes neither coins nor boss hits. The count is read after MovePins, so a coin
    // let go this frame frees its place at once.
    if (static_cast<int>(m_vecPin.size()) >= Param<sBulletInfo::sArrowParamInfo>().attackNum) return;
    PinWalk();
    if (m_bDestroyed) return;
    HurtBossInContact();
}

void BulletArrow::MovePins(float dt, bool snap) {
    GameScene* scene = GameScene::GetInstance();
    const float speed = Param<sBulletInfo::sArrowParamInfo>().speed;
    const int slots = static_cast<int>(m_vecSlot.size());
    for (size_t i = 0; i < m_vecPin.size();) {
        Coin* coin = scene->GetCoinByID(m_vecPin[i].id);
        engine::Node* marker = m_vecPin[i].marker;
        if (!coin || coin->IsReachMaxLevel()) {
            RemoveCoinControl(coin, marker);
            // The index stays, since the next pin has moved into this place.
            m_vecPin.erase(m_vecPin.begin() + i);
            continue;
        }
        // The first pin takes the last slot: with four slots, pin 0 goes to slot 3 and pin 1 to
        // slot 2. When a pin goes, those behind it aim one slot further on.
        const int slotIndex = slots - 1 - static_cast<int>(i);
        const float slot = slotIndex >= 0 && slotIndex < slots ? m_vecSlot[slotIndex] : 0;
        if (snap) {
            marker->setPositionY(slot);
        } else if (slot < marker->getPositionY()) {
            // Markers slide only towards lower y and stop at the slot; one already at or below it
            // stays until the snap.
            marker->setPositionY(std::max(marker->getPositionY() - dt * speed, slot));
        }
        // The coin stays under its own parent, so the marker's place goes through world space into
        // that parent's space.
        const Vec2 world = m_pPicture->convertToWorldSpace(marker->getPosition());
        const Vec2 local = coin->getParent() ? coin->getParent()->convertToNodeSpace(world) : world;
        coin->setPosition(local.x, local.y);
        coin->setLocalZOrder(100 - static_cast<int>(i));
        ++i;
    }
}

void BulletArrow::PinWalk() {
    const int damage = Param<sBulletInfo::sArrowParamInfo>().damage;
    GameScene::GetInstance()->Get9GridCoinDoFunctor(getPosition(), [&](Coin* coin) {
        if (!coin->CanAttack() || coin->IsFlag(COIN_FLAG_ARROW) || IsCoinHited(coin)) return true;
        if (!ColliderShape::ColliderThing(this, coin)) return true;
        // A coin is hurt once per arrow, however long they touch. One that something else controls
        // is hurt but not pinned.
        if (!IsCoinHurt(coin->GetID())) {
            coin->OnHurt(damage);
            m_vecHurt.push_back(coin->GetID());
        }
        if (!coin->IsControl()) {
            coin->AddControl(1);
            coin->SetFlag(COIN_FLAG_ARROW, false, nullptr);
            engine::Node* marker = engine::Node::create();
            m_pPicture->addChild(marker);
            m_vecPin.push_back({coin->GetID(), marker});
        }
        return false;
    });
}

void BulletArrow::RemoveCoinControl(Coin* coin, engine::Node* marker) {
    if (coin) {
        coin->AddControl(-1);
        coin->ResetFlag(COIN_FLAG_ARROW);
    }
    if (marker) marker->removeFromParent();
}

void BulletArrow::RemoveCoinControl() {
    GameScene* scene = GameScene::GetInstance();
    // A copy: the list is emptied as the coins go.
    const std::vector<sPin> pins = m_vecPin;
    m_vecPin.clear();
    for (const sPin& pin : pins) RemoveCoinControl(scene ? scene->GetCoinByID(pin.id) : nullptr, pin.marker);
}

void BulletArrow::OnDestroy() {
    if (m_bDestroyed) return;
    // Coins are let go while the picture and its markers are still attached; the base call comes
    // last because it may free the arrow.
    RemoveCoinControl();
    m_vecHurt.clear();
    BulletBase::OnDestroy();
}

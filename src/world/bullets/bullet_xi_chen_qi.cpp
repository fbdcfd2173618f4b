/*
 * Moves a collector to and fro at a fixed height above the ground until its time runs out. Each
 * update first runs the move and then the suction, so coins are drawn towards the new position.
 */
#include "world/bullets/bullet_xi_chen_qi.h"

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "app/platform.h"
#include "world/coin.h"
#include "world/collider_shape.h"

using engine::Vec2;

bool BulletXiChenQi::init(const sBulletInfo* info, Vec2 direction, Vec2 target) {
    m_nSubLayer = MAIN_LAYER_EFFECT;
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sXiChenQiParamInfo>();
    CreatePicture(param.res);
    if (m_pPicture) m_pPicture->setRotation(0);
    AddCircleCollider(param.collider);
    m_fTimeLeft = param.time;
    m_fSpeedX = param.speed;
    m_fY = Platform::GetGroundY() + param.heightOnGroundY;
    setPositionY(m_fY);
    scheduleUpdate();
    return true;
}

void BulletXiChenQi::update(float dt) {
    m_fTimeLeft -= dt;
    if (m_fTimeLeft <= 0) {
        OnDestroy();
        return;
    }
    Run(dt);
    Suck();
}

void BulletXiChenQi::Run(float dt) {
    const float margin = Param<sBulletInfo::sXiChenQiParamInfo>().collider;
    const float width = GameScene::GetInstance()->GetWorldSize().width;
    float x = getPositionX() + m_fSpeedX * dt;
    // Only the wall ahead is tested, so a turn cannot undo itself in the next frame. In a world
    // 1000 wide with margin 30, a step right to 975 is set back to 970 and the speed reversed.
    const bool turn = m_fSpeedX > 0 ? x + margin >= width : x - margin <= 0;
    if (turn) {
        x = m_fSpeedX > 0 ? width - margin : margin;
        m_fSpeedX = -m_fSpeedX;
        setScaleX(-getScaleX());
    }
    // The creator's height does not count: the vacuum runs on the ground.
    setPosition(x, m_fY);
}

void BulletXiChenQi::Suck() {
    const auto& param = Param<sBulletInfo::sXiChenQiParamInfo>();
    GameScene* scene = GameScene::GetInstance();
    const Vec2 at = getPosition();
    // The column starts at the vacuum's own height, centred on it, and is as tall as the world.
    const engine::Rect column(at.x - param.suckWidth / 2, at.y, param.suckWidth,
                              scene->GetWorldSize().height);
    scene->GetRectGridCoinDoFunctor(column, [&](Coin* coin) {
        // Landed coins do not move: they are collected on contact only.
        if (coin->getPositionY() < param.suckHeight || coin->IsReachMaxLevel())
            coin->SetSpeed((at - coin->getPosition()).getNormalized() * param.suckSpeed, false);
        // Touching a coin again is harmless: OnCatch pays nothing for one already caught or still
        // in its catch delay.
        if (ColliderShape::ColliderThing(this, coin)) coin->OnCatch();
        return true;
    });
}

/*
 * Grows a bubble, lets it drift, and ties it to at most one coin by id. Each update moves the
 * bubble first; only once it is grown does it test bosses, and then it either carries its coin or
 * looks for one through CatchWalk. CatchWalk flags the coin and takes control of it, and OnDestroy
 * undoes both, so every end of the bubble has to go through OnDestroy.
 */
#include "world/bullets/bullet_bubble.h"

#include "app/game_scene.h"
#include "engine/actions/action_scale_rotate_skew.h"
#include "engine/platform/random_helper.h"
#include "world/coin.h"
#include "world/collider_shape.h"

using engine::Vec2;

namespace {

const int kFirstCoinZOrder = 1000;

}  // namespace

int BulletBubble::s_nCoinZOrder = kFirstCoinZOrder;

void BulletBubble::ResetForTest() {
    s_nCoinZOrder = kFirstCoinZOrder;
}

namespace {
constexpr float kDegree = 0.017453293f;
constexpr float kHitScaleTime = 0.1f;
}  // namespace

bool BulletBubble::init(const sBulletInfo* info, Vec2 direction, Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sBubbleParamInfo>();
    const float turn = engine::random_real(param.angleDiffRange.x, param.angleDiffRange.y);
    // The drawn turn is in degrees and kDegree makes it radians. The turned aim is stored before
    // InitShot, which is handed no direction.
    m_vec2Direction = direction.rotateByAngle(Vec2::ZERO, -turn * kDegree);
    InitShot(param.res, param.collider, param.speed);
    if (m_pPicture) m_pPicture->setScale(0);
    m_fGrowRate = param.scaleTime > 0 ? 1.0f / param.scaleTime : 0;
    m_fCarryTime = param.time;
    scheduleUpdate();
    return true;
}

void BulletBubble::update(float dt) {
    const auto& param = Param<sBulletInfo::sBubbleParamInfo>();
    // Each axis closes a share of rate * dt of its gap, sideways towards 0 and vertically towards
    // targetSpeed. With rate 2 and dt 0.1, a sideways speed of 50 drops to 40.
    m_vec2Velocity.x += (0 - m_vec2Velocity.x) * param.towardTargetSpeedRate.x * dt;
    m_vec2Velocity.y += (param.targetSpeed - m_vec2Velocity.y) * param.towardTargetSpeedRate.y * dt;
    MoveBy(m_vec2Velocity * dt);
    if (!IsAllInScreen()) {
        OnDestroy();
        return;
    }
    if (!m_bGrown) {
        // No scale time: grown at once.
        m_fGrow = m_fGrowRate > 0 ? m_fGrow + dt * m_fGrowRate : 1;
        if (m_fGrow >= 1) {
            m_fGrow = 1;
            m_bGrown = true;
        }
        if (m_pPicture) m_pPicture->setScale(m_fGrow);
        return;
    }
    if (HurtBossInContact()) return;
    if (m_nCoinID > 0) {
        // The coin is looked up by id every frame because it may be gone; the carry time runs on
        // regardless.
        if (Coin* coin = GameScene::GetInstance()->GetCoinByID(m_nCoinID)) {
            coin->setPosition(getPositionX(), getPositionY());
            // With the time at 0, the subtraction below makes it negative and the bubble pops in
            // this same frame.
            if (coin->IsReachMaxLevel()) m_fCarryTime = 0;
        }
        m_fCarryTime -= dt;
        if (m_fCarryTime < 0) OnDestroy();
        return;
    }
    CatchWalk();
}

void BulletBubble::CatchWalk() {
    const auto& param = Param<sBulletInfo::sBubbleParamInfo>();
    GameScene::GetInstance()->Get9GridCoinDoFunctor(getPosition(), [&](Coin* coin) {
        if (!coin->CanAttack() || coin->IsFlag(COIN_FLAG_BUBBLE) || coin->IsReachMaxLevel() ||
            coin->IsControl())
            return true;
        if (!ColliderShape::ColliderThing(this, coin)) return true;
        // The catch pulls the bubble towards the coin's speed: at rate 0.25, a bubble at (0, 100)
        // and a coin at (40, -20) give (10, 70).
        m_vec2Velocity += (coin->GetCurSpeed() - m_vec2Velocity) * param.coinSpeedAffectRate;
        coin->SetFlag(COIN_FLAG_BUBBLE, false, nullptr);
        coin->AddControl(1);
        coin->setLocalZOrder(++s_nCoinZOrder);
        m_nCoinID = coin->GetID();
        if (m_pPicture) m_pPicture->runAction(engine::ScaleTo::create(kHitScaleTime, param.hitScale));
        // Ends the walk, so one bubble never holds two coins.
        return false;
    });
}

void BulletBubble::OnDestroy() {
    // A second call must not release the control or hurt the coin again.
    if (m_bDestroyed) return;
    GameScene* scene = GameScene::GetInstance();
    if (Coin* coin = scene ? scene->GetCoinByID(m_nCoinID) : nullptr) {
        coin->ResetFlag(COIN_FLAG_BUBBLE);
        // The coin is thrown to negative x and its copy to positive x, so the two part.
        coin->SetSpeed(Vec2(engine::random_real(-50.0f, -30.0f), engine::random_real(30.0f, 50.0f)), false);
        coin->AddControl(-1);
        // A coin already caught pays once and is neither hurt nor copied.
        if (!coin->IsCatch()) {
            coin->OnHurt(Param<sBulletInfo::sBubbleParamInfo>().damage);
            if (scene->GetCurCoinNum() < scene->GetMaxCoinNum() && coin->getParent()) {
                // The level is read after OnHurt, so the copy starts from what the hurt left.
                if (Coin* copy = Coin::create(coin->GetCoinCurLevel(), coin->GetCoinMaxLevel())) {
                    coin->getParent()->addChild(copy);
                    copy->setPosition(coin->getPositionX(), coin->getPositionY());
                    copy->SetSpeed(Vec2(engine::random_real(30.0f, 50.0f), engine::random_real(30.0f, 50.0f)),
                                   false);
                }
            }
        }
    }
    m_nCoinID = 0;
    BeHitEffect(GetPictureRotation());
    BulletBase::OnDestroy();
}

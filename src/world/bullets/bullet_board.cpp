/*
 * Runs one shot through flying, unfolding and standing; m_nState moves forward only, and update
 * picks the step for it. The flight uses a circle collider, the standing board a box, and
 * unfolding only grows the picture. m_fTimer is shared: it counts the unfolding time, then the
 * standing time, so each change of state reloads it. While standing, Stand finds the coins near
 * the board and hands those that touch it to Bounce.
 */
#include "world/bullets/bullet_board.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/game_scene.h"
#include "boss/boss_thing.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/platform/random_helper.h"
#include "world/coin.h"
#include "world/collider_shape.h"

using engine::Vec2;

bool BulletBoard::init(const sBulletInfo* info, Vec2 direction, Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sBoardParamInfo>();
    CreatePicture(param.res);
    if (m_pPicture) m_pPicture->setRotation(0);
    AddCircleCollider(param.collider);
    const engine::Rect& box = param.boardCollider;
    // Largest absolute edge coordinate of the board box, which Stand uses as its coin search
    // radius. A box with origin (-60, -10) and size 120 x 20 gives 60.
    m_fReach = std::max({std::fabs(box.origin.x), std::fabs(box.origin.x + box.size.width),
                         std::fabs(box.origin.y), std::fabs(box.origin.y + box.size.height)});
    m_vec2Velocity = direction * param.speed;
    setRotation(FacingRotation(direction));
    scheduleUpdate();
    return true;
}

Vec2 BulletBoard::Reflect(Vec2 v, Vec2 n) {
    // n must have unit length. Bounce passes the coin's speed negated: speed (3, -4) with normal
    // (0, 1) comes in as (-3, 4), the dot product is 4, and (0, 8) - (-3, 4) gives (3, 4).
    return n * (2 * v.dot(n)) - v;
}

bool BulletBoard::CanHitCoin(int coinID) {
    Coin* coin = GameScene::GetInstance()->GetCoinByID(coinID);
    return coin && coin->CanAttack() && !coin->IsFlag(COIN_FLAG_BOARD_HIT);
}

void BulletBoard::update(float dt) {
    RecordStartPos();
    const auto& param = Param<sBulletInfo::sBoardParamInfo>();
    switch (m_nState) {
        case STATE_FLYING:
            Fly(dt);
            break;
        case STATE_UNFOLDING:
            m_fScale = std::min(m_fScale + dt * m_fScaleSpeed, param.endScale);
            if (m_pPicture) m_pPicture->setScale(m_fScale);
            m_fTimer -= dt;
            if (m_fTimer <= 0) {
                m_nState = STATE_STANDING;
                // The flight circle stays until here; coins are bounced only by the standing box.
                ClearCollider();
                AddBoxCollider(param.boardCollider);
                m_fTimer = param.time;
            }
            break;
        case STATE_STANDING:
            Stand(dt);
            break;
        default:
            break;
    }
}

void BulletBoard::Fly(float dt) {
    if (HurtBossInContact()) return;
    MoveBy(m_vec2Velocity * dt);
    if (!IsInWorld()) {
        OnDestroy();
        return;
    }
    if (!IsAimReached()) return;
    const auto& param = Param<sBulletInfo::sBoardParamInfo>();
    // A frame's step can carry the shot past the aim point, so the board is put exactly on it.
    setPosition(m_vec2Target);
    m_nState = STATE_UNFOLDING;
    RemovePicture();
    CreatePicture(param.boardRes);
    if (m_pPicture) m_pPicture->setRotation(0);
    m_fScale = param.startScale;
    if (m_pPicture) m_pPicture->setScale(m_fScale);
    // The same time sets the growth rate: from scale 0.2 to 1.0 in 0.4 s is 2 per second.
    m_fTimer = param.scaleTime;
    // No unfolding time: the board stands at its end scale in its first unfolding frame.
    m_fScaleSpeed = param.scaleTime > 0 ? (param.endScale - param.startScale) / param.scaleTime
                                        : (param.endScale >= param.startScale ? INFINITY : 0);
}

void BulletBoard::Stand(float dt) {
    m_fTimer -= dt;
    if (m_fTimer <= 0) {
        OnDestroy();
        return;
    }
    m_fBounceCD -= dt;
    GameScene* scene = GameScene::GetInstance();
    scene->GetRadiusGridCoinDoFunctor(
        getPosition(), static_cast<int>(std::ceil(m_fReach)), [this](Coin* coin) {
            if (CanHitCoin(coin->GetID()) && ColliderShape::ColliderThing(this, coin)) Bounce(coin);
            return true;
        });
    // The list is complete before the first OnHurt, so hurting cannot disturb the search.
    const std::vector<BossThing*> bosses =
        GetAttackableBossThings([this](BossThing* boss) { return IsTouching(boss); });
    for (BossThing* boss : bosses) boss->OnHurt(m_nBossDamage);
    // One contact with a boss-side thing uses the board up, whatever time it has left.
    if (!bosses.empty()) OnDestroy();
}

void BulletBoard::Bounce(Coin* coin) {
    const auto& param = Param<sBulletInfo::sBoardParamInfo>();
    coin->OnHurt(engine::random_int(param.damage[0], param.damage[1]));
    // The mark carries hitCD as its time; while the flag is set, CanHitCoin turns this coin away,
    // so a coin resting on the board is not hurt every frame.
    Coin::FlagData mark = {{COIN_DATA_MARK_TIME, engine::Value(param.hitCD)}};
    coin->SetFlag(COIN_FLAG_BOARD_HIT, true, &mark);
    coin->SetSpeed(Reflect(-coin->GetCurSpeed(), m_vec2Direction) * param.coinSpeedReducePer, false);
    // One cooldown serves all coins, so several bounces within 0.1 s restart the picture's effect
    // once.
    if (m_fBounceCD <= 0) {
        m_fBounceCD = kBounceEffectCD;
        if (auto* effect = dynamic_cast<ParticleBase*>(m_pPicture)) effect->Restart();
    }
}

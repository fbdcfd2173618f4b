/*
 * Flies a shell to its aim point and turns it there into a vortex that works on the coins around
 * it. update runs either the flight or the open vortex, by m_nState, and Explode makes the one-way
 * switch. UpdateOpen captures coins by ID, moves and hurts them, and calls OnDestroy when the
 * vortex is spent. A captured coin gets AddControl(1) and must get AddControl(-1) when let go, or
 * it never returns to its own motion.
 */
#include "world/bullets/bullet_vortex.h"

#include <map>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "boss/boss_thing.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "world/coin.h"
#include "world/collider_shape.h"

using engine::Vec2;

namespace {
constexpr float kDegree = 0.017453293f;
}

bool BulletVortex::init(const sBulletInfo* info, Vec2 direction, Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    const auto& param = Param<sBulletInfo::sVortexParamInfo>();
    InitShot(param.res, param.collider, param.speed);
    m_bEffectsFollow = true;
    scheduleUpdate();
    return true;
}

void BulletVortex::update(float dt) {
    if (m_nState == STATE_OPEN) {
        UpdateOpen(dt);
        return;
    }
    // FlyOneFrame does the flight step as part of the condition; when it returns false, the aim
    // test is skipped for this frame.
    if (m_nState == STATE_FLYING && FlyOneFrame(dt) && IsAimReached()) Explode();
}

void BulletVortex::Explode() {
    if (m_nState != STATE_FLYING) return;
    const auto& param = Param<sBulletInfo::sVortexParamInfo>();
    m_nState = STATE_OPEN;
    RemovePicture();
    AddRememberedEffect(param.explode);
    ClearCollider();
    AddCircleCollider(param.radius);
}

void BulletVortex::UpdateOpen(float dt) {
    const auto& param = Param<sBulletInfo::sVortexParamInfo>();
    GameScene* scene = GameScene::GetInstance();
    const Vec2 centre = getPosition();
    m_fOpenTime += dt;
    m_fTickTime += dt;
    std::vector<int> held;
    scene->GetRadiusGridCoinDoFunctor(centre, static_cast<int>(param.radius), [&](Coin* coin) {
        // The grid query takes the radius cut to a whole number, so the exact distance decides: a
        // coin at the radius or beyond stays free.
        if (!coin->CanAttack() || coin->getPosition().distance(centre) >= param.radius) return true;
        if (coin->IsControl()) {
            held.push_back(coin->GetID());
        } else {
            coin->AddControl(1);
            m_vecCoin.push_back(coin->GetID());
        }
        return true;
    });
    const bool tick = m_fTickTime >= param.damageTime;
    if (tick) m_fTickTime = 0;
    // The turn is measured from the outward direction. Angle 0 gives -90 degrees, a step along the
    // circle; angle 90 gives -180, a step straight at the centre.
    const float turn = -(param.angle + 90) * kDegree;
    for (size_t i = 0; i < m_vecCoin.size();) {
        Coin* coin = scene->GetCoinByID(m_vecCoin[i]);
        if (!coin) {
            // The next coin slides into slot i, so i must not advance here, nor at the release
            // below.
            m_vecCoin.erase(m_vecCoin.begin() + i);
            continue;
        }
        const Vec2 n = (coin->getPosition() - centre).getNormalized();
        if (tick) {
            coin->OnHurt(param.damage);
            // The damage may have brought the coin to its top level, where CanAttack fails. It is
            // then let go at once and thrown outwards.
            if (!coin->CanAttack()) {
                coin->AddControl(-1);
                coin->SetSpeed(n * param.suckPower, false);
                m_vecCoin.erase(m_vecCoin.begin() + i);
                continue;
            }
        }
        const Vec2 p = coin->getPosition() + n.rotateByAngle(Vec2::ZERO, turn) * param.suckPower * dt;
        coin->setPosition(p.x, p.y);
        ++i;
    }
    bool bossHit = false;
    if (tick) {
        for (int id : held) {
            if (Coin* coin = scene->GetCoinByID(id)) coin->OnHurt(param.damage);
        }
        const std::vector<BossThing*> bosses =
            GetAttackableBossThings([this](BossThing* boss) { return IsTouching(boss); });
        for (BossThing* boss : bosses) boss->OnHurt(m_nBossDamage);
        bossHit = !bosses.empty();
    }
    // A tick that hits a boss closes the vortex before its time is up.
    if (m_fOpenTime >= param.time || bossHit) OnDestroy();
}

void BulletVortex::OnDestroy() {
    if (m_bDestroyed) return;
    const auto& param = Param<sBulletInfo::sVortexParamInfo>();
    m_nState = STATE_ENDED;
    GameScene* scene = GameScene::GetInstance();
    const Vec2 centre = getPosition();
    const std::vector<int> coins = m_vecCoin;
    m_vecCoin.clear();
    for (int id : coins) {
        Coin* coin = scene ? scene->GetCoinByID(id) : nullptr;
        if (!coin) continue;
        coin->AddControl(-1);
        coin->SetSpeed((coin->getPosition() - centre).getNormalized() * param.suckPower, false);
    }
    for (ParticleBase* effect : m_vecEffect) effect->removeFromParent();
    ForgetEffects();
    if (ParticleBase* after = ParticleManager::GetInstance()->CreateParticle(param.afterExplode)) {
        after->setPosition(centre);
        AddParticle(after, MAIN_LAYER_EFFECT);
    }
    BulletBase::OnDestroy();
}

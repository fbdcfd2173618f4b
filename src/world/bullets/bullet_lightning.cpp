/*
 * Builds a lightning chain as a small state machine. SetTarget adds one link and moves to WAITING;
 * update counts the wait down and enters LINKING, where LinkNext either finds the next thing and
 * calls SetTarget again or finishes the chain. FINISHED and SWALLOWED hold for a while before
 * OnDestroy. Linked things are kept as ids and looked up at each use, since they may vanish while
 * the chain lives.
 */
#include "world/bullets/bullet_lightning.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/game_scene.h"
#include "boss/boss_manager.h"
#include "boss/boss_thing.h"
#include "common/tools.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "world/coin.h"

using engine::Vec2;

bool BulletLightning::init(const sBulletInfo* info, Vec2 direction, Vec2 target) {
    if (!BulletBase::init(info, direction, target)) return false;
    scheduleUpdate();
    // In STATE_CREATED update does nothing; the chain starts with the first SetTarget call from
    // outside.
    SetState(STATE_CREATED);
    return true;
}

bool BulletLightning::InBossStage() {
    return BossManager::GetInstance()->GetCurBossStageID() >= 1;
}

bool BulletLightning::IsCoinAttactable(Coin* coin) {
    const auto& param = Param<sBulletInfo::sLightningParamInfo>();
    // The lightning flag keeps out coins that already hang on a chain, this one or another. The
    // last test allows half the detect angle to either side of straight up from the last link.
    return coin && coin->CanAttack() && !coin->IsReachMaxLevel() && !coin->IsControl() &&
           !coin->IsFlag(COIN_FLAG_LIGHTNING) && !coin->IsLand() &&
           GetAngleBetweenVec2(coin->getPosition() - m_vec2LastPos, Vec2(0, 1)) <= param.detectAngle / 2;
}

void BulletLightning::AddLinkEffect(const Vec2& from, const Vec2& to) {
    engine::Node* effect =
        ParticleManager::GetInstance()->CreateParticle(Param<sBulletInfo::sLightningParamInfo>().res);
    if (!effect || !getParent()) return;
    const Vec2 d = to - from;
    effect->setPosition(from);
    // Turns the effect along the link: for a link pointing straight up atan2 gives 90 degrees, so
    // the rotation is 180.
    effect->setRotation(270.0f - std::atan2(d.y, d.x) * 57.29578f);
    const float width = effect->getContentSize().width;
    if (width > 0) effect->setScaleY(d.length() / width);
    getParent()->addChild(effect);
    m_vecLinkEffect.pushBack(effect);
}

void BulletLightning::SetTarget(Thing* thing) {
    if (!thing || (m_nState != STATE_CREATED && m_nState != STATE_LINKING)) return;
    // Has to come before m_vec2LastPos is changed below, because that is still the previous link's
    // end. The first link starts at the bullet itself.
    AddLinkEffect(m_nState == STATE_CREATED ? getPosition() : m_vec2LastPos, thing->getPosition());
    if (!InBossStage()) {
        auto* coin = dynamic_cast<Coin*>(thing);
        if (!coin) return;
        Coin::FlagData mark = {{COIN_DATA_PARTICLE, engine::Value(m_pInfo->pParam->hitRes)}};
        coin->SetFlag(COIN_FLAG_LIGHTNING, true, &mark);
        // Taken once per linked coin and given back by the AddControl(-1) in OnDestroy; the two
        // must stay paired or the coin would remain held.
        coin->AddControl(1);
        // The id must be stored before STATE_WAITING is entered, as that state compares the number
        // of linked coins with linkNum.
        m_vecCoin.push_back(coin->GetID());
        m_vec2LastPos = coin->getPosition();
        SetState(STATE_WAITING);
        return;
    }
    BossThing* boss = AsBossThing(thing);
    if (!boss) return;
    m_vecBossThing.push_back(boss->GetID());
    m_vec2LastPos = boss->getPosition();
    // A hole ends the chain: SWALLOWED holds and then destroys it, without the damage round that
    // FINISHED deals.
    if (boss->GetBossThingType() == BOSS_THING_HOLE) {
        SetState(STATE_SWALLOWED);
        return;
    }
    boss->OnHurt(m_nBossDamage);
    SetState(STATE_WAITING);
}

void BulletLightning::SetState(int state) {
    const auto& param = Param<sBulletInfo::sLightningParamInfo>();
    // Written before the switch because the cases may call SetState again; the innermost call then
    // decides the state that remains.
    m_nState = state;
    GameScene* scene = GameScene::GetInstance();
    switch (state) {
        case STATE_WAITING:
            // With linkNum 3 the third coin finishes the chain at once, so this wait is not used
            // after the last link.
            m_fWait = param.linkNextWait;
            // The chain is finished at its last link.
            if (static_cast<int>(m_vecCoin.size()) >= param.linkNum) SetState(STATE_FINISHED);
            break;
        case STATE_LINKING:
            LinkNext();
            break;
        case STATE_FINISHED:
            m_fHold = param.holdTime;
            // Walks a copy, so a change to the member list during OnHurt cannot invalidate the
            // loop.
            for (int id : std::vector<int>(m_vecCoin)) {
                if (Coin* coin = scene->GetCoinByID(id)) coin->OnHurt(param.damage);
            }
            for (int id : std::vector<int>(m_vecBossThing)) {
                if (BossThing* boss = AsBossThing(scene->GetThing(id))) boss->OnHurt(m_nBossDamage);
            }
            break;
        case STATE_SWALLOWED:
            m_fHold = param.holdTime;
            break;
        default:
            break;
    }
}

void BulletLightning::LinkNext() {
    const auto& param = Param<sBulletInfo::sLightningParamInfo>();
    GameScene* scene = GameScene::GetInstance();
    Thing* next = nullptr;
    if (InBossStage()) {
        // Takes the first attackable boss-side thing in the container's order that this chain has
        // not linked yet; distance and angle play no part here.
        for (const auto& entry : scene->GetAllBossThing()) {
            BossThing* boss = AsBossThing(entry.second);
            const bool linked =
                std::find(m_vecBossThing.begin(), m_vecBossThing.end(), entry.first) != m_vecBossThing.end();
            if (boss && !linked && boss->CanAttack(GetID())) {
                next = boss;
                break;
            }
        }
    } else {
        scene->GetRadiusGridNearCoin(m_vec2LastPos + param.detectCenterOffset, param.linkMinDistance,
                                     param.detectRadius, [&](Coin* coin) {
                                         // True passes over this coin and goes on with the search,
                                         // false ends it with the coin chosen.
                                         if (!IsCoinAttactable(coin)) return true;
                                         next = coin;
                                         return false;
                                     });
    }
    // With nothing left to link the chain is finished, in a boss stage too.
    if (next) {
        SetTarget(next);
    } else {
        SetState(STATE_FINISHED);
    }
}

void BulletLightning::update(float dt) {
    if (m_nState == STATE_WAITING) {
        m_fWait -= dt;
        if (m_fWait <= 0) SetState(STATE_LINKING);
    } else if (m_nState == STATE_FINISHED || m_nState == STATE_SWALLOWED) {
        m_fHold -= dt;
        if (m_fHold <= 0) OnDestroy();
    }
}

void BulletLightning::OnDestroy() {
    // Stops a second call from taking the control off the coins twice.
    if (m_bDestroyed) return;
    GameScene* scene = GameScene::GetInstance();
    for (int id : std::vector<int>(m_vecCoin)) {
        Coin* coin = scene ? scene->GetCoinByID(id) : nullptr;
        if (!coin) continue;
        coin->ResetFlag(COIN_FLAG_LIGHTNING);
        coin->AddControl(-1);
        coin->SetSpeed(Vec2::ZERO, false);
    }
    // The link effects stay in the layer and finish on their own.
    m_vecLinkEffect.clear();
    BulletBase::OnDestroy();
}

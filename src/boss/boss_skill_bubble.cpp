/*
 * Flies a bubble to a tower, lets it swell there and then freezes the tower's attack for a set
 * time. The states run in the order fly, expand, hold, and update moves on by at most one of them
 * per call. The target is kept as an ID and looked up again when needed, so no pointer to a tower
 * is held between frames. Both ways of ending meet in Finish.
 */
#include "boss/boss_skill_bubble.h"

#include "app/game_scene.h"
#include "boss/boss.h"
#include "effects/particle_manager.h"
#include "engine/actions/action.h"
#include "world/base.h"
#include "world/tower_base.h"

bool BossSkillBubble::init(const Info* info) {
    m_pInfo = info;
    m_fTimeLeft = info->m_fTime;
    return SetUp(info->m_fRadius, info->m_strParticle);
}

TowerBase* BossSkillBubble::GetTarget() const {
    GameScene* scene = GameScene::GetInstance();
    // An ID of 0 stands for no target, and the type is checked before the static cast.
    Thing* thing = scene && m_nTargetTowerID ? scene->GetThing(m_nTargetTowerID) : nullptr;
    return thing && thing->GetType() == THING_TOWER ? static_cast<TowerBase*>(thing) : nullptr;
}

void BossSkillBubble::SetTowerTarget(TowerBase* tower) {
    m_nState = BUBBLE_FLY;
    m_nTargetTowerID = tower ? tower->GetID() : 0;
    if (!tower) return;
    Base* base = tower->GetBase();
    // The aim is fixed here, 50 above the tower's base, or above the tower itself if it has none.
    // Start and speed are fixed too, so the bubble must be in place before this call.
    m_vTarget = (base ? base->getPosition() : tower->getPosition()) + engine::Vec2(0, 50);
    m_vStart = getPosition();
    m_vSpeed = (m_vTarget - m_vStart).getNormalized() * m_pInfo->m_fSpeed;
}

void BossSkillBubble::update(float dt) {
    if (m_bDestroyed) return;
    // Without a tower the bubble leaves on its next update, with no death effect.
    if (m_nState == BUBBLE_FLY && !m_nTargetTowerID) {
        OnRemove();
    } else if (m_nState == BUBBLE_FLY) {
        setPosition(getPosition() + m_vSpeed * dt);
        // Arrival is judged by the distance covered, so a long frame can't carry the bubble past
        // its target unnoticed: 90 of 100 plus a step of 20 gives 110, which counts as arrived.
        if (getPosition().distance(m_vStart) < m_vTarget.distance(m_vStart)) return;
        m_nState = BUBBLE_EXPAND;
        if (!m_pEffect) return;
        if (engine::Action* act =
                ParticleManager::GetInstance()->GeneralAction("BossBSkillBubbleExpAct", nullptr)) {
            act->setTag(kExpandTag);
            m_pEffect->runAction(act);
        }
    } else if (m_nState == BUBBLE_EXPAND) {
        // The tag tells the swelling apart from other actions on the effect; if it never started,
        // the hold begins on the next update.
        if (m_pEffect && m_pEffect->getActionByTag(kExpandTag)) return;
        m_nState = BUBBLE_HOLD;
        TowerBase* tower = GetTarget();
        // The tower may have gone during the flight; then, or when it has item type 0, the bubble
        // ends without freezing anything.
        if (!tower || tower->HasItemType(0)) {
            OnDestroy();
            return;
        }
        tower->FreezeAttack();
        if (m_pEffect)
            if (engine::Action* act =
                    ParticleManager::GetInstance()->GeneralAction("BossBSkillBubbleIncludeAct", nullptr))
                m_pEffect->runAction(act);
    } else if (m_nState == BUBBLE_HOLD) {
        // The time runs only while holding, so flight and swelling don't shorten the freeze.
        m_fTimeLeft -= dt;
        if (m_fTimeLeft <= 0) OnDestroy();
    }
}

void BossSkillBubble::ReleaseTower() {
    TowerBase* tower = GetTarget();
    if (!tower) return;
    static const int kHeldStates[] = {BOSS_ENTER,  BOSS_ESCAPE_PREPARE, BOSS_ESCAPE, BOSS_DROP_COIN,
                                      BOSS_RETURN, BOSS_CHALLENGE_FAIL, BOSS_GROW};
    if (Boss* boss = GetBoss())
        for (int state : kHeldStates)
            if (boss->GetState() == state) return;
    tower->UnFreezeAttack();
}

void BossSkillBubble::Finish(bool deathEffect) {
    if (m_bDestroyed) return;
    TellBoss();
    ReleaseTower();
    if (deathEffect) ShowEffectHere(m_pInfo->m_strDeathParticle);
    BossThing::OnDestroy();
}

void BossSkillBubble::OnDestroy() {
    Finish(true);
}

void BossSkillBubble::OnRemove() {
    Finish(false);
}

/*
 * Runs the boss's two skills and its growth after an escape. A map from tower id to bubble id
 * records which towers are taken: adding a bubble fills an entry, the bubble's destruction zeroes
 * it, and the target search skips filled ones. The return state is handled here instead of in
 * Boss: fly in, grow if the phase asks for it, idle, then wander. Growing is a state of its own
 * that ends by going back to the return state.
 */
#include "boss/boss_b.h"

#include <cmath>

#include "app/game_scene.h"
#include "boss/boss_skill_ball.h"
#include "boss/boss_skill_bubble.h"
#include "boss/boss_skill_hole.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/armature/armature.h"
#include "world/tower_base.h"

BossB* BossB::Create(int bossID) {
    return CreateKind<BossB>(bossID);
}

bool BossB::init(int bossID) {
    if (!Boss::init(bossID)) return false;
    m_pBInfo = m_pInfo->GetBInfo();
    return true;
}

const int* BossB::GetUnhittableStates() const {
    static const int kStates[] = {0, 6, 7, 8, 9, 10, 12, 13, 18, -1};
    return kStates;
}

bool BossB::IsTowerIncludeBubble(int towerID) const {
    // An entry outlives its bubble with the value 0, so a found key alone does not mean the tower
    // is taken.
    auto found = m_mapTowerBubble.find(towerID);
    return found != m_mapTowerBubble.end() && found->second != 0;
}

TowerBase* BossB::GetAnotherTarget(engine::Vec2 from) {
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return nullptr;
    TowerBase* best = nullptr;
    float bestD2 = 0;
    for (const auto& entry : scene->GetAllTower()) {
        if (IsTowerIncludeBubble(entry.first)) continue;
        auto* tower = static_cast<TowerBase*>(entry.second);
        const float d2 = tower->GetCenterPos().distanceSquared(from);
        if (!best || d2 <= bestD2) {
            best = tower;
            bestD2 = d2;
        }
    }
    return best;
}

BossSkillObject* BossB::CreateSkillThing(int skillIndex, BossSkillBall*) {
    if (!m_pBInfo) return nullptr;
    if (skillIndex == 1) return BossSkillHole::create(PhaseEntry(m_pBInfo->m_vecSkillHole, m_nCurPhrase));
    return BossSkillBubble::create(PhaseEntry(m_pBInfo->m_vecSkillBubble, m_nCurPhrase));
}

void BossB::OnSkillThingAdded(int skillIndex, BossSkillObject* thing, BossSkillBall* ball) {
    // Holes need no target, and the cast below holds only for bubbles.
    if (skillIndex == 1) return;
    auto* bubble = static_cast<BossSkillBubble*>(thing);
    TowerBase* target = GetAnotherTarget(ball->getPosition());
    bubble->SetTowerTarget(target);
    if (target) {
        m_mapTowerBubble[target->GetID()] = bubble->GetID();
        return;
    }
    // No free tower: the bubble goes at once, and the ball's death shows where it was.
    const std::string& death = ball->GetInfo() ? ball->GetInfo()->m_strDeathParticle : std::string();
    if (engine::Node* node = death.empty() ? nullptr : ParticleManager::GetInstance()->CreateParticle(death))
        if (getParent()) {
            node->setPosition(ball->getPosition());
            getParent()->addChild(node);
        }
}

void BossB::OnSkillEmitedThingDestroy(int thingID) {
    Boss::OnSkillEmitedThingDestroy(thingID);
    // Zeroing keeps the entry and frees the tower for GetAnotherTarget.
    for (auto& entry : m_mapTowerBubble)
        if (entry.second == thingID) entry.second = 0;
}

void BossB::update(float dt) {
    if (m_bDestroyed) return;
    if (m_nState == BOSS_RETURN)
        FrameReturnGrowing(dt);
    else
        Boss::update(dt);
}

void BossB::FrameReturnGrowing(float dt) {
    if (!IsReachFlyInIdlePos()) {
        Move(dt);
        return;
    }
    const sBossInfo::sBossBInfo::sScaleInfo* scale =
        m_pBInfo ? PhaseEntry(m_pBInfo->m_vecScale, m_nCurPhrase) : nullptr;
    // m_bGrown tells the two passes apart: the first starts the growth, the second, after
    // BOSS_GROW has led back here, falls through to the idle countdown.
    if (scale && scale->m_bGrow && !m_bGrown) {
        SetState(BOSS_GROW);
        return;
    }
    m_fIdleTime -= dt;
    if (m_fIdleTime > 0) return;
    // Cleared so that the next return can grow again.
    m_bGrown = false;
    SetState(BOSS_RETURN_WANDER);
}

void BossB::SetState(int state) {
    if (state != BOSS_GROW || m_nState == BOSS_DEAD) {
        Boss::SetState(state);
        return;
    }
    m_bGrown = false;
    const sBossInfo::sBossBInfo::sScaleInfo* scale =
        m_pBInfo ? PhaseEntry(m_pBInfo->m_vecScale, m_nCurPhrase) : nullptr;
    auto* effect = scale ? ParticleManager::GetInstance()->CreateParticle(scale->m_strParticle) : nullptr;
    // Must come before either path below, because OnScaleParticleEvent does nothing unless the
    // state is BOSS_GROW.
    StoreState(BOSS_GROW);
    if (!effect) {
        OnScaleParticleEvent(true);  // nothing to wait for
        return;
    }
    addChild(effect);
    effect->setMovementEventCallFunc(
        [this](ParticleBase*, ParticleBase::MovementEventType) { OnScaleParticleEvent(true); });
    // The body stays hidden while the effect plays; OnScaleParticleEvent shows it again.
    if (m_pArmature) m_pArmature->setVisible(false);
}

void BossB::OnScaleParticleEvent(bool) {
    // Drops an event that arrives after the boss has left the growing state, for example by dying.
    if (m_nState != BOSS_GROW) return;
    if (m_pArmature) m_pArmature->setVisible(true);
    const sBossInfo::sBossBInfo::sScaleInfo* scale = PhaseEntry(m_pBInfo->m_vecScale, m_nCurPhrase);
    const float s = scale ? scale->m_fScale : 1;
    // The sign of the x scale is the mirroring, so it is kept: at -1, a scale of 1.5 gives -1.5.
    setScaleX(getScaleX() < 0 ? -s : s);
    setScaleY(s);
    m_bGrown = true;
    SetState(BOSS_RETURN);
}

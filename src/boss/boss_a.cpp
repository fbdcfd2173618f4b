/*
 * Runs a boss that splits in two when its hit points run out, until the last generation, whose
 * copies die. Each BossA has its own hit points, while the phase and a pool of total hit points
 * are kept equal on all living copies by the sync setters. OnHurt lowers both and picks the next
 * state; SetState starts it and update ends it. A split goes through BOSS_DIVIDE, Divide, then
 * BOSS_DIVIDE_OUT, idle and wander on the new copies, which rejoin the common states at
 * BOSS_WANDER. The escape and the return are made by the whole group, and only the last copy to
 * die ends the fight.
 */
#include "boss/boss_a.h"

#include <cmath>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "boss/boss_a_skill_ball.h"
#include "boss/boss_manager.h"
#include "boss/boss_skill_barrier.h"
#include "boss/boss_skill_pet.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/actions/action.h"
#include "engine/actions/action_interval.h"
#include "engine/actions/action_scale_rotate_skew.h"
#include "engine/armature/armature.h"

BossA* BossA::Create(int bossID) {
    return CreateKind<BossA>(bossID);
}

bool BossA::init(int bossID) {
    if (!Boss::init(bossID)) return false;
    m_pAInfo = m_pInfo->GetAInfo();
    if (!m_pAInfo) return false;
    m_nTotalHP = 0;
    // Generation i has 2^i copies, so its hit points count that many times: entries 100, 50, 20
    // give 100 + 2*50 + 4*20 = 280. As later generations are already counted here, a split leaves
    // the pool as it is.
    for (size_t i = 0; i < m_pAInfo->m_vecHP.size(); ++i) m_nTotalHP += m_pAInfo->m_vecHP[i] * (1 << i);
    SetCurTotalHP(m_nTotalHP, false);
    return true;
}

// The list ends at -1. It leaves out BOSS_RETURN_WANDER (11) and BOSS_DIVIDE_WANDER (17).
const int* BossA::GetUnhittableStates() const {
    static const int kStates[] = {0, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, -1};
    return kStates;
}

// Mode 0 is this copy's own hit points, mode 1 the pool shared by the group.
int BossA::GetCurHP(int mode) {
    return mode == 0 ? m_nCurHP : mode == 1 ? m_nCurTotalHP : 0;
}

// Looks each managed boss up in the scene and drops those that are missing or of another kind;
// without a scene the list is empty.
std::vector<BossA*> BossA::All() {
    std::vector<BossA*> all;
    GameScene* scene = GameScene::GetInstance();
    for (const auto& entry : BossManager::GetInstance()->GetAllBoss())
        if (auto* a = dynamic_cast<BossA*>(scene ? scene->GetThing(entry.first) : nullptr)) all.push_back(a);
    return all;
}

std::vector<BossA*> BossA::Others() {
    std::vector<BossA*> others;
    for (BossA* a : All())
        if (a != this) others.push_back(a);
    return others;
}

void BossA::SetCurTotalHP(int hp, bool sync) {
    m_nCurTotalHP = hp;
    if (!sync) return;
    // Passing false keeps the others from syncing back, which would recurse without end.
    for (BossA* other : Others()) other->SetCurTotalHP(hp, false);
}

void BossA::SetCurPhraseSync(int phase) {
    for (BossA* a : All()) a->SetCurPhrase(phase);
    // Covers this boss even when the manager or the scene doesn't list it.
    SetCurPhrase(phase);
}

void BossA::SetNeedEscapeSync() {
    const std::vector<BossA*> all = All();
    for (BossA* a : all) a->SetNeedEscape(a);
}

// Also resets the copy's own hit points to that generation's entry, or to 0 when there is none.
void BossA::SetSplitTime(int generation) {
    m_nSplitTime = generation;
    const int* hp = PhaseEntry(m_pAInfo->m_vecHP, generation);
    m_nCurHP = hp ? *hp : 0;
}

void BossA::SetNeedEscape(Boss* boss) {
    // A splitting boss can't break off, so the escape is only noted. Divide hands the flag to both
    // copies, and update acts on it once BOSS_DIVIDE_OUT has run its action.
    if (m_nState == BOSS_DIVIDE || m_nState == BOSS_DIVIDE_OUT) {
        m_bNeedEscape = true;
        m_nEscapeType = BOSS_ESCAPE_HIT;
        return;
    }
    Boss::SetNeedEscape(boss);
}

// Copies already removed count as dead, and a boss with no others gets true.
bool BossA::IsAllOtherBossDie() {
    for (BossA* other : Others())
        if (other->GetState() != BOSS_DEAD) return false;
    return true;
}

bool BossA::IsAllOtherBossOutWorld() {
    for (BossA* other : Others())
        if (!other->IsReachEscapeWaitPos()) return false;
    return true;
}

bool BossA::IsAnyBossDroppingCoin() {
    for (BossA* a : All())
        if (a->GetDropCoinState() == 1 || a->GetDropCoinState() == 2) return true;
    return false;
}

bool BossA::IsAnyBossEscaping() {
    for (BossA* a : All())
        if (a->GetState() == BOSS_ESCAPE) return true;
    return false;
}

void BossA::OnHurt(int damage) {
    if (!CanAttack(0)) return;
    const int h0 = m_nCurHP;
    // While a skill is charging the damage is scaled and the result cut to a whole number: 100 hit
    // points, damage 15 and a factor of 0.5 leave 92.
    int h1 = m_nState == BOSS_SKILL_PREPARE
                 ? static_cast<int>(static_cast<float>(h0) -
                                    static_cast<float>(damage) * m_pInfo->m_fHurtPercentWhenEmit)
                 : h0 - damage;
    // The pool loses only what this copy really had: a hit of 50 on 30 hit points takes 30.
    int pool = m_nCurTotalHP - (h1 > 0 ? h0 - h1 : h0);
    if (h1 <= 0) h1 = 0;
    m_nCurHP = h1;
    bool phaseDue = false;
    const std::vector<float>& t = m_pInfo->m_vecHpPerMoreThen;
    // The last threshold entry never ends a phase, as there is none to follow it.
    if (m_nCurPhrase < static_cast<int>(t.size()) - 1) {
        const int threshold = static_cast<int>(m_nTotalHP * t[m_nCurPhrase]);
        if (pool <= threshold) {
            // A hit can't carry the pool past the phase limit; the excess goes back to this copy
            // so that both totals still agree. With a limit of 140, a pool of 150 and 30 hit
            // points, a hit of 20 ends at 140 and 20. This can also bring a copy back from 0.
            m_nCurHP += threshold - pool;
            pool = threshold;
            phaseDue = true;
        }
    }
    SetCurTotalHP(pool, true);
    if (m_nCurHP < 1) {
        const bool divides = m_nSplitTime < static_cast<int>(m_pAInfo->m_vecDivideScale.size());
        // A charging boss goes through the interrupt first, so that its skill is cleaned up before
        // it splits or dies.
        if (m_nState == BOSS_SKILL_PREPARE) {
            m_nInterruptReason = divides ? BOSS_INTERRUPT_DIVIDE : BOSS_INTERRUPT_DEAD;
            SetState(BOSS_SKILL_INTERRUPT);
        } else {
            SetState(divides ? BOSS_DIVIDE : BOSS_DEAD);
        }
    }
    // Comes after the state change, so a copy that has just begun to split only notes the escape.
    if (phaseDue) {
        SetCurPhraseSync(m_nCurPhrase + 1);
        SetNeedEscapeSync();
    }
}

void BossA::SetState(int state) {
    // Death is final: group-wide calls such as the common return can't revive a dead copy.
    if (m_nState == BOSS_DEAD) return;
    switch (state) {
        case BOSS_SKILL_INTERRUPT: {
            m_nOldState = m_nState;
            m_nState = state;
            m_fSkillCD = RandomIn(m_pInfo->m_arrSkillCD);
            InterruptSkill(m_nCurSkillIndex);
            DispatchStateChangeEvent(m_nOldState, state);
            // Death and division follow at once, without the interrupt animation.
            if (m_nInterruptReason == BOSS_INTERRUPT_DEAD)
                SetState(BOSS_DEAD);
            else if (m_nInterruptReason == BOSS_INTERRUPT_DIVIDE)
                SetState(BOSS_DIVIDE);
            else
                Play(s_strInterruptedSkillAniName, false);
            return;
        }
        case BOSS_DROP_COIN:
            m_nState = state;
            // 0 means waiting for a turn; update holds the boss here until the group is off
            // screen.
            m_nDropCoinState = 0;
            stopActionByTag(kDivideActionTag);
            return;
        case BOSS_DEAD: {
            const bool last = IsAllOtherBossDie();
            Play(s_strDeadAniName, false);
            // Kept for the end of the death animation. If two copies die in turn, the first still
            // sees a living one and the second becomes the last.
            m_bLastOne = last;
            if (last) {
                RemoveAllSkillThing();
                StoreState(state);
            } else {
                m_nState = state;
                // 3 is outside the values that IsAnyBossDroppingCoin looks for, so a dying copy
                // doesn't hold up the others.
                m_nDropCoinState = 3;
            }
            return;
        }
        case BOSS_DIVIDE: {
            StoreState(state);
            // Saved before the prepare action runs, as that may change the scale; Divide sizes the
            // copies from it.
            m_vSavedScale = engine::Vec2(getScaleX(), getScaleY());
            engine::Action* act =
                ParticleManager::GetInstance()->GeneralAction("BossDividePrepareAction", nullptr);
            // An empty delay stands in, so update still finds a tagged action that ends and then
            // splits.
            if (!act) act = engine::DelayTime::create(0);
            act->setTag(kDivideActionTag);
            runAction(act);
            return;
        }
        case BOSS_DIVIDE_OUT:
            StoreState(state);
            return;
        case BOSS_DIVIDE_IDLE:
            m_fIdleTime = m_pAppearInfo->m_fIdleTime;
            Play(s_strIdleAniName, true);
            StoreState(state);
            return;
        case BOSS_DIVIDE_WANDER:
            m_fWanderTime = RandomIn(m_pAppearInfo->m_arrForceWanderTime);
            StartWander();
            StoreState(state);
            return;
        default:
            Boss::SetState(state);
            return;
    }
}

bool BossA::DivideActionRunning() const {
    return getActionByTag(kDivideActionTag) != nullptr;
}

void BossA::FrameDivideFightTime(float dt) {
    if (m_bLingerTimePause || m_bNeedEscape) return;
    // Stops at 0 without failing the challenge; that is checked once the copies idle or wander.
    m_fLingerTime = std::max(0.0f, m_fLingerTime - dt);
}

void BossA::update(float dt) {
    if (m_bDestroyed) return;
    switch (m_nState) {
        case BOSS_DEAD:
            return;
        case BOSS_DROP_COIN:
            // Once one copy is dropping, the others hold at 0.
            if (m_nDropCoinState == 0 && (!IsAllOtherBossOutWorld() || IsAnyBossDroppingCoin())) return;
            if (m_nDropCoinState == 2 && m_fReturnWaitTime - dt <= 0) {
                m_fReturnWaitTime = 0;
                // The copy whose wait runs out brings everyone back together, including those
                // still waiting for a turn.
                for (BossA* a : All()) a->SetState(BOSS_RETURN);
                return;
            }
            UpdateDropCoin(dt);
            return;
        case BOSS_DIVIDE:
            FrameDivideFightTime(dt);
            if (!DivideActionRunning()) Divide();
            return;
        case BOSS_DIVIDE_OUT:
            FrameDivideFightTime(dt);
            if (DivideActionRunning()) return;
            if (m_bNeedEscape)
                SetState(m_nEscapeType == BOSS_ESCAPE_HIT ? BOSS_ESCAPE : BOSS_ESCAPE_PREPARE);
            else
                SetState(BOSS_DIVIDE_IDLE);
            return;
        case BOSS_DIVIDE_IDLE:
        case BOSS_DIVIDE_WANDER:
            RunFightTime(dt, true);
            if (m_fLingerTime <= 0) {
                SetState(BOSS_CHALLENGE_FAIL);
                return;
            }
            if (m_nState == BOSS_DIVIDE_IDLE) {
                m_fIdleTime -= dt;
                if (m_fIdleTime <= 0) SetState(BOSS_DIVIDE_WANDER);
                return;
            }
            m_fSkillCD -= dt;
            WanderMove(dt);
            m_fWanderTime -= dt;
            // From here on the common wander state takes over.
            if (m_fWanderTime < 0) SetState(BOSS_WANDER);
            return;
        default:
            Boss::update(dt);
            return;
    }
}

void BossA::Divide() {
    const int g = m_nSplitTime;
    const float* d = PhaseEntry(m_pAInfo->m_vecDivideDistance, g);
    const float* s = PhaseEntry(m_pAInfo->m_vecDivideScale, g);
    const float w = GetArmatureWidth();
    const engine::Vec2 p = getPosition();
    const int* margin = m_pInfo->m_arrMoveDistanceFromRangeEdge;
    const float distance = d ? *d : 0, scale = s ? *s : 1;
    // The distance is the gap between the copies' edges, so the centres lie one width further
    // apart. At x 500 with distance 100 and width 80 they land at 410 and 590.
    float left = p.x - distance / 2 - w / 2;
    if (left - w / 2 < margin[0]) left = margin[0] + w / 2;
    // Measured from the corrected left place, so a push off the left edge moves both. The right
    // limit moves only this copy and narrows the gap.
    float right = left + distance + w;
    if (right + w / 2 > GetWorldWidth() - margin[1]) right = GetWorldWidth() - margin[1] - w / 2;
    m_nSplitTime = g + 1;
    const float sx = std::fabs(m_vSavedScale.x), sy = m_vSavedScale.y;
    for (int i = 0; i < 2; ++i) {
        auto* copy = static_cast<BossA*>(BossManager::GetInstance()->CreateBoss(m_pInfo->m_nID));
        if (!copy) continue;
        copy->SetSplitTime(g + 1);
        copy->SetCurPhrase(m_nCurPhrase);
        copy->setPosition(p);
        // Must come before SetNeedEscape below, which only notes the escape in this state.
        copy->SetState(BOSS_DIVIDE_OUT);
        const float sign = i == 0 ? 1.0f : -1.0f;
        copy->setScaleX(sign * sx);
        copy->setScaleY(sy);
        // A new copy starts with a full pool from init, so it takes over the current one, as it
        // does the phase and the fight time.
        copy->SetCurTotalHP(GetCurHP(1), false);
        copy->SetDivideOutPos(engine::Vec2(i == 0 ? left : right, p.y));
        copy->SetDivideOutScale(engine::Vec2(sign * sx * scale, scale * sy));
        copy->SetLingerTime(m_fLingerTime);
        if (m_bLingerTimePause) copy->PauseLingerTime();
        if (m_bNeedEscape) copy->SetNeedEscape(copy);
        copy->RunDivideOut();
    }
    if (const sBossInfo::sBossAInfo::sDivideEffectInfo* fx = PhaseEntry(m_pAInfo->m_vecDivideEffect, g))
        if (Node* layer = GetMainLayerNode(MAIN_LAYER_EFFECT))
            if (engine::Node* node = ParticleManager::GetInstance()->CreateParticle(fx->m_strParticle)) {
                node->setPosition(p + engine::Vec2(fx->m_fValue1, fx->m_fValue2));
                node->setScaleX(fx->m_fValue3);
                node->setScaleY(fx->m_fValue4);
                layer->addChild(node);
            }
    // Last, as the copies and the effect are set up from this boss's fields.
    OnDestroy();
}

// Needs the target place and scale set beforehand. The parts tagged 111 and 222 keep their
// durations and get this copy's own targets before the action starts.
void BossA::RunDivideOut() {
    std::map<int, engine::Action*> tags;
    engine::Action* act = ParticleManager::GetInstance()->GeneralAction("BossDivideOutAction", &tags);
    auto scaleTo = tags.find(111), moveTo = tags.find(222);
    if (scaleTo != tags.end())
        if (auto* scale = dynamic_cast<engine::ScaleTo*>(scaleTo->second))
            scale->initWithDuration(scale->getDuration(), m_vDivideOutScale.x, m_vDivideOutScale.y);
    if (moveTo != tags.end())
        if (auto* move = dynamic_cast<engine::MoveTo*>(moveTo->second))
            move->initWithDuration(move->getDuration(), m_vDivideOutPos);
    if (!act) {
        // Without the named action the copy is set in place at once.
        setPosition(m_vDivideOutPos);
        setScale(m_vDivideOutScale.x, m_vDivideOutScale.y);
        act = engine::DelayTime::create(0);
    }
    act->setTag(kDivideActionTag);
    runAction(act);
}

BossSkillBall* BossA::CreateBallObject(const sBossInfo::sSkillBallInfo* info) {
    BossASkillBall* ball = BossASkillBall::create(info);
    if (ball) ball->SetFGFadeInTime(m_pInfo->m_fSkillEmitTime);
    return ball;
}

// Skill 1 makes pets and any other index a barrier, both from the current phase's entry.
BossSkillObject* BossA::CreateSkillThing(int skillIndex, BossSkillBall*) {
    if (skillIndex == 1) return BossSkillPet::create(PhaseEntry(m_pAInfo->m_vecSkillPet, m_nCurPhrase));
    return BossSkillBarrier::create(PhaseEntry(m_pAInfo->m_vecSkillBarrier, m_nCurPhrase));
}

void BossA::OnAniMovementEvent(engine::Armature* armature, engine::MovementEventType type,
                               const std::string& movement) {
    if (movement != s_strDeadAniName) {
        Boss::OnAniMovementEvent(armature, type, movement);
        return;
    }
    if (type != engine::MovementEventType::COMPLETE && type != engine::MovementEventType::LOOP_COMPLETE)
        return;
    // Only the last copy pays out and wins the stage; the others are just removed.
    if (m_bLastOne)
        OnDeathAnimationEnd();
    else
        OnDestroy();
}

/*
 * Runs a boss fight as a state machine: SetState calls a state's entry action, update calls its
 * frame action, and the ends of animation clips drive further changes. Damage that reaches a phase
 * threshold raises the phase and sends the boss off the screen to drop coins before it returns.
 * The fight ends in the death clip, which pays the rewards and reports a win, or in the flight
 * after a time-out, which reports a loss. Skill balls and other skill things are tracked by id,
 * with a flag for those still alive.
 */
#include "boss/boss.h"

#include <cmath>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "app/game_world_layer.h"
#include "boss/boss_events.h"
#include "boss/boss_manager.h"
#include "boss/boss_skill_ball.h"
#include "common/custom_events.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/app/director.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_data.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/armature/bone.h"
#include "engine/platform/random_helper.h"
#include "ui/ui_manager.h"
#include "world/coin.h"
#include "world/collider_shape.h"
#include "world/item_manager.h"

using namespace engine;

const char* const Boss::s_strEnterSceneAniName = "ruchang";
const char* const Boss::s_strIdleAniName = "idle";
const char* const Boss::s_strWanderAniName = "move";
const char* const Boss::s_strEmitPrepareSkillAniName = "xulizhunbei";
const char* const Boss::s_strEmittingSkillAniName = "xulizhong";
const char* const Boss::s_strEmittedSkillAniName = "attack";
const char* const Boss::s_strInterruptedSkillAniName = "xulidaduan";
const char* const Boss::s_strEscapePrepareInterruptedAniName = "xulidaduanfeizou";
const char* const Boss::s_strChallengeFailAniName = "tiaozhanshibai";
const char* const Boss::s_strEscapeAniName = "feizou";
const char* const Boss::s_strDeadAniName = "tiaozhanchenggong";

std::map<std::string, Boss::EffectFrameMap> Boss::s_mapEffectFrameInfo;

namespace {

const float kRadToDeg = 57.29578f;

}  // namespace

Boss* Boss::Create(int bossID) {
    return CreateKind<Boss>(bossID);
}

bool Boss::init(int bossID) {
    if (!Thing::init()) return false;
    BossManager* manager = BossManager::GetInstance();
    m_pInfo = manager->GetBossInfo(bossID);
    // An unknown id fails before anything is built. A row with an empty m_strRes still gives a
    // boss, but one without collider and armature, which is why later code tests m_pArmature.
    if (!m_pInfo) return false;
    m_pAppearInfo = manager->GetBossAppearInfo();
    SetInitHP(m_pInfo->m_nHP);
    if (!m_pInfo->m_strRes.empty()) {
        m_rectCollider = m_pInfo->m_rectCollider;
        AddCollider(ColliderBox::Create(m_rectCollider));
        const std::string& res = m_pInfo->m_strRes;
        ArmatureDataManager::getInstance()->addArmatureFileInfo("Image/Boss/" + res + "/" + res +
                                                                ".ExportJson");
        m_pArmature = Armature::create(res);
        if (m_pArmature) {
            m_pArmature->setScale(2.0f / 3.0f);
            addChild(m_pArmature);
            m_pArmature->getAnimation()->setMovementEventCallFunc(
                [this](Armature* a, MovementEventType type, const std::string& name) {
                    OnAniMovementEvent(a, type, name);
                });
            m_pArmature->getAnimation()->setFrameEventCallFunc(
                [this](Bone* bone, const std::string& event, int a, int b) {
                    OnAniFrameEvent(bone, event, a, b);
                });
            // A cached map lacking a bone this boss names gets it added.
            EffectFrameMap& anchors = s_mapEffectFrameInfo[res];
            for (const sBossInfo::sEffectInfo& effect : m_pInfo->m_vecEffect) {
                Bone* bone = m_pArmature->getBone(effect.m_strBone);
                if (!bone || anchors.count(effect.m_strBone)) continue;
                const BoneData* data = bone->getBoneData();
                anchors[effect.m_strBone] = {data->x, data->y, data->scaleX, data->scaleY, data->skewX};
            }
            // The cache is shared by the bosses that use the same res. A std::map keeps its
            // elements in place when others are added, so this pointer stays valid while later
            // bosses add their entries.
            m_pEffectFrameInfo = &anchors;
        }
    }
    if (Node* layer = GetMainLayerNode(MAIN_LAYER_BOSS)) layer->addChild(this);
    // Fight time and phase are set before the first state, because SetState runs the entry action
    // and sends the change event at once.
    m_fLingerTime = m_pInfo->m_fTime;
    SetCurPhrase(0);
    SetState(BOSS_ENTER);
    scheduleUpdate();
    return true;
}

Node* Boss::GetMainLayerNode(int subLayer) {
    GameScene* scene = GameScene::GetInstance();
    GameMainLayer* main = scene ? scene->GetMainLayer() : nullptr;
    return main ? main->GetLayer(subLayer) : nullptr;
}

float Boss::RandomIn(const float range[2]) {
    // A range whose end is not above its start counts as a fixed value: {2, 5} gives something
    // from 2 to 5, while {3, 3} and {3, 0} both give 3.
    return range[1] > range[0] ? random_real(range[0], range[1]) : range[0];
}

float Boss::GetWorldWidth() {
    GameScene* scene = GameScene::GetInstance();
    return scene ? scene->GetWorldSize().width : Director::getInstance()->getVisibleSize().width;
}

float Boss::GetArmatureWidth() {
    return m_pArmature ? m_pArmature->getBoundingBox().size.width : 0;
}

// ---- states

const Boss::sStateRow* Boss::StateRow(int state) {
    // The common states' entry actions and frames, by state.
    static const sStateRow kRows[] = {
        {&Boss::EnterEnter, &Boss::FrameEnter},
        {&Boss::EnterIdle, &Boss::FrameIdle},
        {&Boss::EnterWanderStart, &Boss::FrameWanderStart},
        {&Boss::EnterWander, &Boss::FrameWander},
        {&Boss::EnterSkillPrepare, &Boss::FrameSkillPrepare},
        {&Boss::EnterSkillEmit, &Boss::FrameSkillRelease},
        {&Boss::EnterSkillInterrupt, &Boss::FrameSkillRelease},
        {&Boss::EnterEscapePrepare, &Boss::FrameNothing},
        {&Boss::EnterEscape, &Boss::FrameEscape},
        {&Boss::EnterDropCoin, &Boss::FrameDropCoin},
        {&Boss::EnterReturn, &Boss::FrameReturn},
        {&Boss::EnterReturnWander, &Boss::FrameReturnWander},
        {&Boss::EnterChallengeFail, &Boss::FrameChallengeFail},
        {&Boss::EnterDead, &Boss::FrameNothing},
    };
    // Rows are found by position, so their order has to follow the state numbers. A number outside
    // the table gives null, and then neither an entry action nor a frame action runs.
    const int count = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));
    return state >= 0 && state < count ? &kRows[state] : nullptr;
}

void Boss::SetState(int state) {
    // BOSS_DEAD is final, and any later change is dropped here. The new state is stored before its
    // entry action runs because an entry may call SetState itself; m_nOldState tells it where the
    // boss came from, which EnterChallengeFail needs.
    if (m_nState == BOSS_DEAD) return;
    const int old = m_nState;
    m_nOldState = old;
    m_nState = state;
    if (const sStateRow* row = StateRow(state)) (this->*row->enter)();
    // An entry that moved on at once (a charge turning a time-out into an interrupt) sent its own change.
    if (m_nState == state) DispatchStateChangeEvent(old, state);
}

// Changes the state and sends the event without running the entry action. Unlike SetState it
// leaves m_nOldState alone and also works on a dead boss.
void Boss::StoreState(int state) {
    const int old = m_nState;
    m_nState = state;
    DispatchStateChangeEvent(old, state);
}

void Boss::DispatchStateChangeEvent(int oldState, int newState) {
    // The info lives on the stack, so a listener has to copy what it wants to keep.
    sBossStateChangeInfo info;
    info.m_nBossID = m_pInfo ? m_pInfo->m_nID : 0;
    info.m_nThingID = GetID();
    info.m_nOldState = oldState;
    info.m_nNewState = newState;
    DispatchCustomEvent(EVENT_BOSS_STATE_CHANGE, &info);
}

void Boss::Play(const char* movement, bool looped) {
    if (m_pArmature) m_pArmature->getAnimation()->play(movement, -1, looped ? 9999 : 0);
}

void Boss::FlipToSpeed() {
    // The absolute value keeps the size of the scale and drops an earlier flip, so repeated calls
    // cannot turn the boss back. A speed of 0 counts as moving right.
    const float sx = std::fabs(getScaleX());
    setScaleX(m_vSpeed.x < 0 ? -sx : sx);
}

void Boss::StartWander() {
    const float speed = m_pInfo->m_fSpeed;
    SetSpeed(Vec2(random_real(0.0f, 100.0f) <= 50 ? speed : -speed, 0));
    FlipToSpeed();
    Play(s_strWanderAniName, true);
}

void Boss::EnterEnter() {
    Size visible = Director::getInstance()->getVisibleSize();
    Vec2 world;
    if (GameScene* scene = GameScene::GetInstance())
        if (Node* layer = scene->GetLayer(SCENE_LAYER_WORLD)) world = layer->getPosition();
    // Turns a screen position into one on the world layer by taking off the layer's own offset.
    // With a visible area of 1600 x 900 and the layer at (-300, 0) the boss starts at (1100, 920),
    // centred and 20 above the top edge.
    setPosition(visible.width / 2 - world.x, visible.height - world.y + 20);
    SetSpeed(Vec2(0, -m_pInfo->m_fSpeed));
    Play(s_strEnterSceneAniName, true);
}

void Boss::EnterIdle() {
    m_fIdleTime = m_pAppearInfo->m_fIdleTime;
    Play(s_strIdleAniName, true);
}

void Boss::EnterWanderStart() {
    m_fWanderTime = RandomIn(m_pAppearInfo->m_arrForceWanderTime);
    StartWander();
}

void Boss::EnterWander() {
    StartWander();
}

void Boss::EnterSkillPrepare() {
    // Below level 3 skill 0 is the only choice; from level 3 on, 0 and 1 are drawn with equal
    // chance, as both bounds are included.
    m_nCurSkillIndex = m_pInfo->m_nLevel < 3 ? 0 : random_int(0, 1);
    for (int id : CreateSkillBall(m_nCurSkillIndex)) OnStartEmitSkill(m_nCurSkillIndex, id);
    Play(s_strEmitPrepareSkillAniName, false);
    // Holds back the countdown in FrameSkillPrepare until the clip has ended. m_fEmitTime is set
    // only then, so without the flag a value left from an earlier charge would be counted down.
    m_bPrepareClip = true;
}

void Boss::EnterSkillEmit() {
    m_fSkillCD = RandomIn(m_pInfo->m_arrSkillCD);
    OnSkillEmitted(m_nCurSkillIndex);
    Play(s_strEmittedSkillAniName, false);
}

void Boss::EnterSkillInterrupt() {
    // An interrupted skill costs a full new cooldown, just like an emitted one.
    m_fSkillCD = RandomIn(m_pInfo->m_arrSkillCD);
    InterruptSkill(m_nCurSkillIndex);
    Play(s_strInterruptedSkillAniName, false);
}

void Boss::EnterEscapePrepare() {
    m_bNeedEscape = false;
    // Only an interrupted escape has a clip of its own, and the end of that clip leads on to
    // BOSS_ESCAPE. Other types pass straight through this state, so just the change to BOSS_ESCAPE
    // is sent.
    if (m_nEscapeType == BOSS_ESCAPE_INTERRUPTED)
        Play(s_strEscapePrepareInterruptedAniName, false);
    else
        SetState(BOSS_ESCAPE);
}

void Boss::EnterEscape() {
    SetSpeed(Vec2(0, m_pInfo->m_fSpeed));
    Play(s_strEscapeAniName, true);
    m_bNeedEscape = false;
    // The boss plays the escape clip on the spot until this time is up; FrameEscape does not apply
    // the upward speed before that.
    m_fEscapeWaitTime = m_pAppearInfo->m_fEscapeInWaitTime;
}

void Boss::EnterDropCoin() {
    m_nDropCoinState = 0;
    m_nDropCoinIndex = 0;
    const std::vector<sBossInfo::sCoinDropInfo>* list = PreviousDropList();
    m_fDropCoinTime = list && !list->empty() ? (*list)[0].m_fDelay : 0;
}

void Boss::EnterReturn() {
    SetSpeed(Vec2(0, -m_pInfo->m_fSpeed));
    // Set on the way in but counted down only after the boss has reached its idle height.
    m_fIdleTime = m_pAppearInfo->m_fIdleTime;
    Play(s_strEnterSceneAniName, true);
}

void Boss::EnterReturnWander() {
    m_fWanderTime = RandomIn(m_pAppearInfo->m_arrForceWanderTime);
    StartWander();
}

void Boss::EnterChallengeFail() {
    // A time-out during a charge goes through the interrupt first, so that the remaining balls are
    // removed. When the interrupt clip ends, this entry runs again with BOSS_SKILL_INTERRUPT as
    // the old state and takes the path below.
    if (m_nOldState == BOSS_SKILL_PREPARE) {
        m_nInterruptReason = BOSS_INTERRUPT_TIME_OUT;
        SetState(BOSS_SKILL_INTERRUPT);
        return;
    }
    SetSpeed(Vec2(0, m_pInfo->m_fSpeed));
    m_fFailWaitTime = m_pAppearInfo->m_fAwayToFadeOutTime;
    Play(s_strChallengeFailAniName, false);
}

void Boss::EnterDead() {
    RemoveAllSkillThing();
    Play(s_strDeadAniName, false);
}

// ---- frames

void Boss::update(float dt) {
    if (m_bDestroyed) return;
    if (const sStateRow* row = StateRow(m_nState)) (this->*row->frame)(dt);
}

void Boss::RunFightTime(float dt, bool pendingStops) {
    // States in which an escape may already be pending pass pendingStops, so the fight clock
    // stands still for a boss that is about to leave and it cannot time out meanwhile.
    if (m_bLingerTimePause || (pendingStops && m_bNeedEscape)) return;
    m_fLingerTime -= dt;
}

void Boss::Move(float dt) {
    setPosition(getPosition() + m_vSpeed * dt);
}

void Boss::WanderMove(float dt) {
    const Vec2 next = getPosition() + m_vSpeed * dt;
    if (!IsReachRangeEdge(next)) {
        setPosition(next);
        return;
    }
    // At the edge the boss only turns round in this frame; it moves again from the next one.
    SetSpeed(Vec2(-m_vSpeed.x, m_vSpeed.y));
    FlipToSpeed();
}

void Boss::FrameEnter(float dt) {
    Move(dt);
    if (IsReachFlyInIdlePos()) SetState(BOSS_IDLE);
}

void Boss::FrameIdle(float dt) {
    // The clock runs here and in the forced wander too, but a time-out is not acted on before
    // FrameWander.
    RunFightTime(dt, false);
    m_fIdleTime -= dt;
    if (m_fIdleTime <= 0) SetState(BOSS_WANDER_START);
}

void Boss::FrameWanderStart(float dt) {
    RunFightTime(dt, false);
    m_fWanderTime -= dt;
    m_fSkillCD -= dt;
    WanderMove(dt);
    if (m_fWanderTime < 0) SetState(BOSS_WANDER);
}

void Boss::FrameWander(float dt) {
    RunFightTime(dt, true);
    if (m_fLingerTime <= 0) {
        SetState(BOSS_CHALLENGE_FAIL);
        return;
    }
    m_fSkillCD -= dt;
    WanderMove(dt);
    if (m_fSkillCD <= 0) SetState(BOSS_SKILL_PREPARE);
}

void Boss::FrameSkillPrepare(float dt) {
    RunFightTime(dt, true);
    if (m_fLingerTime <= 0) {
        SetState(BOSS_CHALLENGE_FAIL);
        return;
    }
    if (m_bPrepareClip) return;
    m_fEmitTime -= dt;
    if (m_fEmitTime <= 0) SetState(BOSS_SKILL_EMIT);
}

void Boss::FrameSkillRelease(float dt) {
    // No change of state is made here: the end of the attack or interrupt clip does that in
    // OnAniMovementEvent.
    RunFightTime(dt, true);
}

void Boss::FrameEscape(float dt) {
    m_fEscapeWaitTime -= dt;
    if (m_fEscapeWaitTime > 0) return;
    Move(dt);
    if (IsReachEscapeWaitPos()) SetState(BOSS_DROP_COIN);
}

void Boss::FrameReturn(float dt) {
    if (!IsReachFlyInIdlePos()) {
        Move(dt);
        return;
    }
    m_fIdleTime -= dt;
    if (m_fIdleTime <= 0) SetState(BOSS_RETURN_WANDER);
}

void Boss::FrameReturnWander(float dt) {
    RunFightTime(dt, false);
    if (m_fLingerTime <= 0) {
        SetState(BOSS_CHALLENGE_FAIL);
        return;
    }
    // The cooldown runs on, but no skill starts in this state even at 0; the boss has to get back
    // to BOSS_WANDER first.
    m_fSkillCD -= dt;
    WanderMove(dt);
    m_fWanderTime -= dt;
    if (m_fWanderTime < 0) SetState(BOSS_WANDER);
}

void Boss::FrameChallengeFail(float dt) {
    // The boss first flies out completely; only then does the wait start, and the loss is reported
    // after it.
    if (!IsReachEscapeWaitPos()) {
        Move(dt);
        return;
    }
    m_fFailWaitTime -= dt;
    if (m_fFailWaitTime > 0) return;
    BossManager::GetInstance()->OnStageLose();
    OnDestroy();
}

// ---- coin drops

const std::vector<sBossInfo::sCoinDropInfo>* Boss::PreviousDropList() const {
    // OnHurt raises the phase before the escape begins, so the coins of the phase just finished
    // lie one index back: going from phase 0 to 1 drops entry 0.
    return PhaseEntry(m_pInfo->m_vecDropCoin, m_nCurPhrase - 1);
}

void Boss::UpdateDropCoin(float dt) {
    const std::vector<sBossInfo::sCoinDropInfo>* list = PreviousDropList();
    // Step 0 looks whether there is anything to drop, step 1 drops the entries one by one, each
    // after its own delay, and step 2 waits before the return. Delays of 0.5 and 0.2 drop the
    // second entry 0.2 s after the first. A first entry with coin id 0 means no drop at all,
    // whatever follows it.
    if (m_nDropCoinState == 0) {
        const bool none = !list || list->empty() || (*list)[0].m_nCoinID == 0;
        m_nDropCoinState = none ? 2 : 1;
        if (none) m_fReturnWaitTime = m_pAppearInfo->m_fReturnWaitTime;
        m_nDropCoinIndex = 0;
    } else if (m_nDropCoinState == 1) {
        m_fDropCoinTime -= dt;
        if (m_fDropCoinTime > 0) return;
        if (m_nDropCoinIndex < static_cast<int>(list->size())) DropEntry((*list)[m_nDropCoinIndex]);
        ++m_nDropCoinIndex;
        if (m_nDropCoinIndex < static_cast<int>(list->size())) {
            m_fDropCoinTime = (*list)[m_nDropCoinIndex].m_fDelay;
        } else {
            m_nDropCoinState = 2;
            m_fReturnWaitTime = m_pAppearInfo->m_fReturnWaitTime;
        }
    } else if (m_nDropCoinState == 2) {
        m_fReturnWaitTime -= dt;
        if (m_fReturnWaitTime <= 0) SetState(BOSS_RETURN);
    }
}

void Boss::DropEntry(const sBossInfo::sCoinDropInfo& entry) {
    Node* layer = GetMainLayerNode(MAIN_LAYER_COIN);
    if (!layer) return;
    for (int i = 0; i < entry.m_nCount; ++i)
        if (Coin* coin = Coin::create(entry.m_nCoinID, entry.m_nCoinID)) layer->addChild(coin);
}

// ---- position tests

bool Boss::IsReachFlyInIdlePos() {
    return getPositionY() <= m_pAppearInfo->m_nAppearPosY;
}

bool Boss::IsReachRangeEdge(Vec2 p) {
    const float half = GetArmatureWidth() / 2;
    const int* margin = m_pInfo->m_arrMoveDistanceFromRangeEdge;
    // The direction is part of the test so that a boss that has just turned is free to leave the
    // edge. With half a width of 100 and a margin of 50, x = 140 is at the edge when moving left,
    // since 40 < 50, but not when moving right; otherwise it would turn on the spot every frame.
    return (p.x - half < margin[0] && m_vSpeed.x < 0) ||
           (p.x + half > GetWorldWidth() - margin[1] && m_vSpeed.x > 0);
}

bool Boss::IsReachEscapeWaitPos() {
    if (IsInWorld()) return false;
    const float visibleHeight = Director::getInstance()->getVisibleSize().height;
    // The lowest point of the colliders has to clear the top of the screen by the given distance:
    // with 900 visible and a distance of 50, it must be at 950 or higher.
    return GetRectIncludeAllCollider().getMinY() - visibleHeight >= m_pInfo->m_fAwayFromScreenTopEdge;
}

// ---- damage and escape

void Boss::OnHurt(int damage) {
    if (m_nCurHP < 1 || !CanAttack(0)) return;
    if (m_nState == BOSS_SKILL_PREPARE)
        m_nCurHP = static_cast<int>(static_cast<float>(m_nCurHP) -
                                    static_cast<float>(damage) * m_pInfo->m_fHurtPercentWhenEmit);
    else
        m_nCurHP -= damage;
    const std::vector<float>& thresholds = m_pInfo->m_vecHpPerMoreThen;
    const float* t = PhaseEntry(thresholds, m_nCurPhrase);
    const bool reached =
        t && m_pInfo->m_nHP > 0 && static_cast<float>(m_nCurHP) / static_cast<float>(m_pInfo->m_nHP) <= *t;
    const bool laterPhase = m_nCurPhrase < static_cast<int>(thresholds.size()) - 1;
    // While a later phase exists the HP stops at the threshold first, so one hit never skips a phase.
    if (reached && laterPhase) {
        // With 1000 HP and thresholds {0.5, 0}, a hit of 700 in phase 0 leaves 300, which is below
        // half. The HP is put back to 500, phase 1 begins and the boss is sent away.
        m_nCurHP = static_cast<int>(m_pInfo->m_nHP * *t);
        SetCurPhrase(m_nCurPhrase + 1);
        SetNeedEscape(this);
    }
    if (m_nCurHP <= 0) {
        SetState(BOSS_DEAD);
        return;
    }
    if (reached && !laterPhase) m_nCurHP = static_cast<int>(m_pInfo->m_nHP * *t);
}

void Boss::SetNeedEscape(Boss*) {
    // States in which the boss is arriving, leaving, failing or dead ignore the request. A charge
    // is broken off through the interrupt state so that its balls are removed, and the other
    // states escape at once.
    switch (m_nState) {
        case BOSS_ENTER:
        case BOSS_ESCAPE_PREPARE:
        case BOSS_ESCAPE:
        case BOSS_DROP_COIN:
        case BOSS_RETURN:
        case BOSS_CHALLENGE_FAIL:
        case BOSS_DEAD:
            return;
        case BOSS_SKILL_PREPARE:
            m_bNeedEscape = true;
            m_nEscapeType = BOSS_ESCAPE_DIRECT;
            m_nInterruptReason = BOSS_INTERRUPT_ESCAPE;
            SetState(BOSS_SKILL_INTERRUPT);
            return;
        case BOSS_SKILL_INTERRUPT:
            // The interrupt clip is already playing, so the escape is only noted. If destroyed
            // balls caused the interrupt, the flag is read when the clip ends.
            m_bNeedEscape = true;
            return;
        default:
            m_bNeedEscape = false;
            SetState(BOSS_ESCAPE);
            return;
    }
}

void Boss::ReduceLingerTime(float t) {
    m_fLingerTime = std::max(0.0f, m_fLingerTime - t);
}

// ---- skills

std::vector<Vec2> Boss::GetSkillBallPos(int n) {
    std::vector<Vec2> picked;
    const int* posID = PhaseEntry(m_pInfo->m_vecSkillBallPosID, m_nCurPhrase);
    const sPositionInfo* points = posID ? DataCenter::GetInstance()->GetPositionInfo(*posID) : nullptr;
    if (!points) return picked;
    std::vector<Vec2> candidates;
    const float width = GetWorldWidth();
    for (const Vec2& p : points->pos) {
        // The points of the table are offsets from the boss. Those that would land within 50 of
        // either side of the world are left out.
        const Vec2 at = p + getPosition();
        if (at.x > 50 && at.x < width - 50) candidates.push_back(at);
    }
    // A picked point is removed, so no two balls share one. The result can be shorter than n: with
    // three points left and n = 5 it holds three.
    for (int i = 0; i < n && !candidates.empty(); ++i) {
        const int k = random_int(0, static_cast<int>(candidates.size()) - 1);
        picked.push_back(candidates[k]);
        candidates.erase(candidates.begin() + k);
    }
    return picked;
}

std::vector<int> Boss::CreateSkillBall(int) {
    std::vector<int> ids;
    const sBossInfo::sSkillBallInfo* ball = PhaseEntry(m_pInfo->m_vecSkillBall, m_nCurPhrase);
    if (!ball) return ids;
    Node* layer = GetMainLayerNode(MAIN_LAYER_BOSS);
    for (const Vec2& at : GetSkillBallPos(ball->m_nCount)) {
        BossSkillBall* created = CreateBallObject(ball);
        if (!created) continue;
        created->SetBoss(this);
        created->setPosition(at);
        if (layer) layer->addChild(created);
        // True means the ball is still there. OnSkillBallDestroy sets it to false, and the charge
        // breaks off once no entry is true.
        m_mapSkillBall[created->GetID()] = true;
        ids.push_back(created->GetID());
    }
    return ids;
}

BossSkillBall* Boss::CreateBallObject(const sBossInfo::sSkillBallInfo* info) {
    return BossSkillBall::create(info);
}

void Boss::OnSkillBallDestroy(int ballID) {
    // While the boss itself clears the balls, in an interrupt or in OnDestroy, a ball reporting
    // its end must not start another interrupt.
    if (m_nState == BOSS_SKILL_INTERRUPT || m_bDestroyOnce) return;
    auto found = m_mapSkillBall.find(ballID);
    if (found == m_mapSkillBall.end()) return;
    found->second = false;
    for (const auto& entry : m_mapSkillBall)
        if (entry.second) return;
    if (m_nState == BOSS_DEAD) return;
    m_nInterruptReason = BOSS_INTERRUPT_BALLS_DESTROYED;
    SetState(BOSS_SKILL_INTERRUPT);
}

void Boss::InterruptSkill(int skillIndex) {
    GameScene* scene = GameScene::GetInstance();
    // The loop runs on a copy, so a ball that reports back while being destroyed cannot disturb
    // it. Balls are looked up by id, and one that the scene no longer knows is skipped.
    const std::map<int, bool> balls = m_mapSkillBall;
    for (const auto& entry : balls)
        if (entry.second && scene)
            if (auto* ball = static_cast<BossThing*>(scene->GetThing(entry.first))) ball->OnDestroy();
    OnSkillInterrupted(skillIndex);
    m_mapSkillBall.clear();
}

void Boss::OnSkillEmitedThingDestroy(int thingID) {
    auto found = m_mapSkillThing.find(thingID);
    // Marked and not erased; RemoveAllSkillThing passes over such entries and clears the list as a
    // whole.
    if (found != m_mapSkillThing.end()) found->second = false;
}

void Boss::RemoveAllSkillThing() {
    GameScene* scene = GameScene::GetInstance();
    for (std::map<int, bool>* list : {&m_mapSkillThing, &m_mapSkillBall}) {
        const std::map<int, bool> copy = *list;
        for (const auto& entry : copy)
            if (entry.second && scene)
                if (auto* thing = static_cast<BossThing*>(scene->GetThing(entry.first))) thing->OnDestroy();
        list->clear();
    }
}

// ---- animation

void Boss::OnAniMovementEvent(Armature*, MovementEventType type, const std::string& movement) {
    if (type != MovementEventType::COMPLETE && type != MovementEventType::LOOP_COMPLETE) return;
    if (movement == s_strDeadAniName) {
        OnDeathAnimationEnd();
    } else if (movement == s_strEscapePrepareInterruptedAniName) {
        SetState(BOSS_ESCAPE);
    } else if (movement == s_strEmitPrepareSkillAniName) {
        m_bPrepareClip = false;
        // The length of the prepare clip in seconds is taken off the charge time, so the whole
        // charge lasts m_fSkillEmitTime. A clip of 30 frames at speed and scale 1 takes 0.5 s, and
        // a charge time of 2 leaves 1.5. Without movement data nothing is taken off.
        float clip = 0;
        if (m_pArmature)
            if (AnimationData* data = m_pArmature->getAnimation()->getAnimationData())
                if (MovementData* prepare = data->getMovement(s_strEmitPrepareSkillAniName))
                    clip = prepare->duration /
                           (m_pArmature->getAnimation()->getSpeedScale() * prepare->scale * 60.0f);
        m_fEmitTime = m_pInfo->m_fSkillEmitTime - clip;
        Play(s_strEmittingSkillAniName, true);
    } else if (movement == s_strInterruptedSkillAniName) {
        switch (m_nInterruptReason) {
            case BOSS_INTERRUPT_TIME_OUT:
                SetState(BOSS_CHALLENGE_FAIL);
                break;
            case BOSS_INTERRUPT_ESCAPE:
                SetState(BOSS_ESCAPE);
                break;
            case BOSS_INTERRUPT_DEAD:
                SetState(BOSS_DEAD);
                break;
            case BOSS_INTERRUPT_BALLS_DESTROYED:
                // With the balls destroyed the boss goes on as after an attack, so the name of the
                // attack clip is passed to reuse the branch below.
                OnAniMovementEvent(nullptr, type, s_strEmittedSkillAniName);
                break;
            default:
                break;
        }
    } else if (movement == s_strEmittedSkillAniName) {
        // An escape noted during the clip is carried out now; without one the boss goes back to
        // wandering.
        if (m_bNeedEscape)
            SetState(m_nEscapeType != BOSS_ESCAPE_HIT ? BOSS_ESCAPE_PREPARE : BOSS_ESCAPE);
        else
            SetState(BOSS_WANDER);
    }
}

void Boss::OnAniFrameEvent(Bone*, const std::string& event, int, int) {
    TriggerEffectEvent(event, m_pArmature);
}

void Boss::TriggerEffectEvent(const std::string& event, Node* parent) {
    if (!parent) return;
    for (const sBossInfo::sEffectInfo& effect : m_pInfo->m_vecEffect) {
        if (effect.m_strEvent != event) continue;
        auto shown = m_mapEffectNode.find(effect.m_strParticle);
        // A particle of the same name that is already shown is removed first. A row that hides
        // ends there, and a row that shows replaces the old node, so there is at most one node for
        // each particle name.
        if (shown != m_mapEffectNode.end()) {
            shown->second->removeFromParent();
            m_mapEffectNode.erase(shown);
        }
        if (!effect.m_bShow || !m_pEffectFrameInfo) continue;
        auto anchor = m_pEffectFrameInfo->find(effect.m_strBone);
        if (anchor == m_pEffectFrameInfo->end()) continue;
        Node* node = ParticleManager::GetInstance()->CreateParticle(effect.m_strParticle);
        if (!node) continue;
        const sEffectFrameInfo& a = anchor->second;
        node->setScaleX(a.scaleX);
        node->setScaleY(a.scaleY);
        node->setPosition(a.x, a.y);
        // The bone's skewX is in radians: 0 gives 90 degrees, and about 1.5708 gives 180.
        node->setRotation(a.rotation * kRadToDeg + 90);
        parent->addChild(node, 9999);
        m_mapEffectNode[effect.m_strParticle] = node;
    }
}

// ---- death and end

bool Boss::IsRewardKilledVariant() {
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData();
    // Needs at least one reset and a best stage that is not below the current one: with a best
    // stage of 5, stage 5 gives the second set of rewards and stage 6 the first.
    return record && record->m_nResetCount > 0 &&
           record->m_nBestBossStage >= BossManager::GetInstance()->GetCurBossStageID();
}

void Boss::OnDeathAnimationEnd() {
    // Asked once, ahead of the rewards and OnStageWin, so amounts and icons all come from the same
    // set.
    const bool killed = IsRewardKilledVariant();
    ItemManager* items = ItemManager::GetInstance();
    const int item = m_pInfo->m_nRewardItem;
    if (item > 0) items->UnlockItem(item);
    const int64_t money = killed ? m_pInfo->m_llRewardMoneyKilled : m_pInfo->m_llRewardMoney;
    const int ticket = killed ? m_pInfo->m_nRewardTicketKilled : m_pInfo->m_nRewardTicket;
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    if (money > 0) save->AddMoney(money, true);
    if (ticket > 0) save->AddTicket(ticket);
    if (item > 0 || money > 0 || ticket > 0) {
        sBossDropPresentInfo present{m_pInfo->m_nID, GetID(), item, money, ticket};
        DispatchCustomEvent(EVENT_BOSS_DROP_PRESENT, &present);
    }
    UIManager* ui = UIManager::GetInstance();
    ui->ShowWndByType(WND_BOSS_RESULT);
    sBossResultInfo result;
    result.m_bWin = true;
    // Moves on only for a reward that is shown, so the window gets them without gaps: without an
    // item, the money takes slot 0. All three kinds together fill slots 0 to 2.
    int slot = 0;
    if (item >= 1)
        if (const sItemInfo* info = items->GetItemInfo(item)) {
            result.m_arrIcon[slot] = info->m_strIcon;
            result.m_arrText[slot++] = DataCenter::GetInstance()->GetStringResInfo(info->m_strDesc);
        }
    if (money > 0) {
        result.m_arrIcon[slot] = killed ? m_pInfo->m_strRewardMoneyKilledIcon : m_pInfo->m_strRewardMoneyIcon;
        result.m_arrText[slot++] = GetMoneyString(money);
    }
    if (ticket > 0) {
        result.m_arrIcon[slot] =
            killed ? m_pInfo->m_strRewardTicketKilledIcon : m_pInfo->m_strRewardTicketIcon;
        result.m_arrText[slot++] = std::to_string(ticket);
    }
    ui->OnMsgByType(WND_BOSS_RESULT, "", &result);
    BossManager::GetInstance()->OnStageWin();
}

void Boss::OnDestroy() {
    if (m_bDestroyOnce) return;
    // Set before the skill things are removed, because OnSkillBallDestroy reads it; it also makes
    // a second call return at once.
    m_bDestroyOnce = true;
    RemoveAllSkillThing();
    if (m_pArmature) {
        // Both handlers hold a pointer to this boss, so they are taken off before it goes away.
        m_pArmature->getAnimation()->setMovementEventCallFunc(nullptr);
        m_pArmature->getAnimation()->setFrameEventCallFunc(nullptr);
    }
    BossManager::GetInstance()->OnBossDestroy(this);
    BossThing::OnDestroy();
}

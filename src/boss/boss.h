#pragma once

#include <map>
#include <new>
#include <string>
#include <vector>

#include "boss/boss_thing.h"
#include "data/boss_config.h"
#include "engine/armature/armature_animation.h"
#include "engine/base/geometry.h"

namespace engine {
class Armature;
class Bone;
}  // namespace engine
class BossSkillBall;

// The boss states (Boss::GetState); 14-17 are BossA's, 18 BossB's.
enum eBossState {
    BOSS_ENTER = 0,
    BOSS_IDLE = 1,
    BOSS_WANDER_START = 2,
    BOSS_WANDER = 3,
    BOSS_SKILL_PREPARE = 4,
    BOSS_SKILL_EMIT = 5,
    BOSS_SKILL_INTERRUPT = 6,
    BOSS_ESCAPE_PREPARE = 7,
    BOSS_ESCAPE = 8,
    BOSS_DROP_COIN = 9,
    BOSS_RETURN = 10,
    BOSS_RETURN_WANDER = 11,
    BOSS_CHALLENGE_FAIL = 12,
    BOSS_DEAD = 13,
    BOSS_DIVIDE = 14,
    BOSS_DIVIDE_OUT = 15,
    BOSS_DIVIDE_IDLE = 16,
    BOSS_DIVIDE_WANDER = 17,
    BOSS_GROW = 18,
    BOSS_STATE_NONE = 19,
};

enum eBossInterruptReason {
    BOSS_INTERRUPT_BALLS_DESTROYED = 0,
    BOSS_INTERRUPT_ESCAPE = 1,
    BOSS_INTERRUPT_TIME_OUT = 2,
    BOSS_INTERRUPT_DEAD = 3,
    BOSS_INTERRUPT_DIVIDE = 4,
    BOSS_INTERRUPT_NONE = 5,
};

enum eBossEscapeType {
    BOSS_ESCAPE_HIT = 0,
    BOSS_ESCAPE_INTERRUPTED = 1,
    BOSS_ESCAPE_DIRECT = 2,
};

// The boss actor: an armature with hit points in phases and a fight timer, and the state machine that flies
// it in, lets it wander and charge skills, sends it off screen at the end of each phase to rain coins, and
// ends the stage when it dies or the fight time runs out. The kinds fill the skill hooks.
class Boss : public BossThing {
public:
    // An anchor of an effect on the armature: a bone's set-up place.
    struct sEffectFrameInfo {
        float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
    };
    using EffectFrameMap = std::map<std::string, sEffectFrameInfo>;

    static const char* const s_strEnterSceneAniName;
    static const char* const s_strIdleAniName;
    static const char* const s_strWanderAniName;
    static const char* const s_strEmitPrepareSkillAniName;
    static const char* const s_strEmittingSkillAniName;
    static const char* const s_strEmittedSkillAniName;
    static const char* const s_strInterruptedSkillAniName;
    static const char* const s_strEscapePrepareInterruptedAniName;
    static const char* const s_strChallengeFailAniName;
    static const char* const s_strEscapeAniName;
    static const char* const s_strDeadAniName;

    static Boss* Create(int bossID);
    // Two-phase creation of a boss class: null when its set-up fails.
    template <class T>
    static T* CreateKind(int bossID) {
        T* boss = new (std::nothrow) T();
        if (boss && boss->init(bossID)) {
            boss->autorelease();
            return boss;
        }
        delete boss;
        return nullptr;
    }
    // The anchor maps shared by armature name, emptied for tests.
    static void ResetForTest() { s_mapEffectFrameInfo.clear(); }

    int GetType() override { return THING_BOSS; }
    void OnDestroy() override;
    void OnHurt(int damage) override;
    bool CanAttack(int) override { return true; }

    virtual bool init(int bossID);
    virtual int GetCurHP(int mode = 0) {
        (void)mode;
        return m_nCurHP;
    }
    virtual int GetTotalHP(int mode = 0) {
        (void)mode;
        return m_pInfo ? m_pInfo->m_nHP : 0;
    }
    virtual void SetState(int state);
    virtual int GetState() { return m_nState; }
    virtual void SetSpeed(engine::Vec2 speed) { m_vSpeed = speed; }
    virtual void SetInitHP(int hp) { m_nCurHP = hp; }
    virtual void SetCurPhrase(int phase) { m_nCurPhrase = phase; }
    virtual const sBossInfo* GetInfo() { return m_pInfo; }
    virtual void SetNeedEscape(Boss* boss);
    virtual void PauseLingerTime() { m_bLingerTimePause = true; }
    virtual void ResmueLingerTime() { m_bLingerTimePause = false; }
    virtual bool IsLingerTimePause() { return m_bLingerTimePause; }
    virtual void ReduceLingerTime(float t);
    virtual float GetLingerTimeLeft() { return m_fLingerTime; }
    virtual void SetLingerTime(float t) { m_fLingerTime = t; }
    virtual int GetDropCoinState() { return m_nDropCoinState; }
    virtual void OnStartEmitSkill(int /*skillIndex*/, int /*ballID*/) {}
    virtual void OnSkillEmitted(int /*skillIndex*/) {}
    virtual void OnSkillInterrupted(int /*skillIndex*/) {}
    virtual void OnSkillEmitedThingDestroy(int thingID);
    virtual void OnAniMovementEvent(engine::Armature* armature, engine::MovementEventType type,
                                    const std::string& movement);
    virtual void OnAniFrameEvent(engine::Bone* bone, const std::string& event, int, int);
    virtual void TriggerEffectEvent(const std::string& event, engine::Node* parent);
    virtual std::vector<int> CreateSkillBall(int skillIndex);

    void update(float dt) override;
    // A dying ball of the current charge; destroying them all interrupts it.
    void OnSkillBallDestroy(int ballID);
    int GetCurSkillIndex() const { return m_nCurSkillIndex; }
    int GetCurPhrase() const { return m_nCurPhrase; }
    bool IsNeedEscape() const { return m_bNeedEscape; }
    engine::Vec2 GetSpeed() const { return m_vSpeed; }
    engine::Armature* GetArmature() const { return m_pArmature; }
    const std::map<int, bool>& GetSkillBalls() const { return m_mapSkillBall; }
    const std::map<int, bool>& GetSkillThings() const { return m_mapSkillThing; }
    const std::map<std::string, engine::Node*>& GetEffectNodes() const { return m_mapEffectNode; }
    bool IsReachFlyInIdlePos();
    bool IsReachRangeEdge(engine::Vec2 p);
    bool IsReachEscapeWaitPos();

protected:
    using StateFn = void (Boss::*)();
    using FrameFn = void (Boss::*)(float);
    struct sStateRow {
        StateFn enter;
        FrameFn frame;
    };
    // A common state's row; null for a kind's own states and for none.
    static const sStateRow* StateRow(int state);

    // Stores the state and sends "Custom_Boss_State_Change" (old, new).
    void StoreState(int state);
    // The ball class of the kind.
    virtual BossSkillBall* CreateBallObject(const sBossInfo::sSkillBallInfo* info);
    void DispatchStateChangeEvent(int oldState, int newState);
    void Play(const char* movement, bool looped);
    void InterruptSkill(int skillIndex);
    void RemoveAllSkillThing();
    std::vector<engine::Vec2> GetSkillBallPos(int n);
    // Pays the rewards, shows the result window and wins the stage (end of "tiaozhanchenggong").
    void OnDeathAnimationEnd();
    // The fight time runs unless paused (or, with pendingStops, while an escape is pending).
    void RunFightTime(float dt, bool pendingStops);
    void Move(float dt);
    void WanderMove(float dt);
    void StartWander();
    void FlipToSpeed();
    engine::Node* GetMainLayerNode(int subLayer);
    // A random real in [lo, hi].
    static float RandomIn(const float range[2]);
    // The drop list of the phase that just ended; null when there is none.
    const std::vector<sBossInfo::sCoinDropInfo>* PreviousDropList() const;
    void UpdateDropCoin(float dt);
    void DropEntry(const sBossInfo::sCoinDropInfo& entry);
    float GetArmatureWidth();
    float GetWorldWidth();
    virtual bool IsRewardKilledVariant();

    void EnterEnter();
    void EnterIdle();
    void EnterWanderStart();
    void EnterWander();
    void EnterSkillPrepare();
    void EnterSkillEmit();
    void EnterSkillInterrupt();
    void EnterEscapePrepare();
    void EnterEscape();
    void EnterDropCoin();
    void EnterReturn();
    void EnterReturnWander();
    void EnterChallengeFail();
    void EnterDead();

    void FrameEnter(float dt);
    void FrameIdle(float dt);
    void FrameWanderStart(float dt);
    void FrameWander(float dt);
    void FrameSkillPrepare(float dt);
    void FrameSkillRelease(float dt);
    void FrameNothing(float) {}
    void FrameEscape(float dt);
    void FrameDropCoin(float dt) { UpdateDropCoin(dt); }
    void FrameReturn(float dt);
    void FrameReturnWander(float dt);
    void FrameChallengeFail(float dt);

    sBossInfo* m_pInfo = nullptr;
    engine::Armature* m_pArmature = nullptr;
    engine::Rect m_rectCollider;
    engine::Vec2 m_vSpeed;
    int m_nCurHP = 0;
    int m_nState = BOSS_STATE_NONE;
    int m_nOldState = BOSS_STATE_NONE;  // the state before the running entry
    sBossAppearInfo* m_pAppearInfo = nullptr;
    float m_fIdleTime = 0;
    float m_fWanderTime = 0;
    float m_fEmitTime = 0;
    float m_fSkillCD = 0;
    float m_fEscapeWaitTime = 0;
    float m_fReturnWaitTime = 0;
    float m_fDropCoinTime = 0;
    float m_fLingerTime = 0;
    float m_fFailWaitTime = 0;
    int m_nCurSkillIndex = 0;
    int m_nCurPhrase = 0;
    int m_nDropCoinIndex = 0;
    std::map<int, bool> m_mapSkillBall;
    std::map<int, bool> m_mapSkillThing;
    int m_nInterruptReason = BOSS_INTERRUPT_NONE;
    bool m_bNeedEscape = false;
    int m_nEscapeType = BOSS_ESCAPE_INTERRUPTED;
    bool m_bPrepareClip = false;
    bool m_bDestroyOnce = false;
    bool m_bLingerTimePause = false;
    int m_nDropCoinState = 0;
    EffectFrameMap* m_pEffectFrameInfo = nullptr;
    std::map<std::string, engine::Node*> m_mapEffectNode;

    static std::map<std::string, EffectFrameMap> s_mapEffectFrameInfo;
};

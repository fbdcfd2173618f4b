#pragma once

#include "boss/boss_kind.h"

// The dividing boss: each body that runs out of hit points splits into two smaller copies until its last
// generation; all copies share one HP pool, change phase and escape together, and the last to die pays.
class BossA : public BossKind {
public:
    static const int kDivideActionTag = 1;
    static BossA* Create(int bossID);
    int GetBossThingType() override { return BOSS_THING_BOSS_A; }
    bool init(int bossID) override;
    // Mode 0 this copy's HP, 1 the shared pool.
    int GetCurHP(int mode = 0) override;
    int GetTotalHP(int = 0) override { return m_nTotalHP; }
    void SetState(int state) override;
    void SetNeedEscape(Boss* boss) override;
    void OnHurt(int damage) override;
    void update(float dt) override;
    void OnAniMovementEvent(engine::Armature* armature, engine::MovementEventType type,
                            const std::string& movement) override;

    virtual void SetCurTotalHP(int hp, bool sync);
    virtual void SetCurPhraseSync(int phase);
    virtual void SetSplitTime(int generation);
    void SetNeedEscapeSync();
    void SetDivideOutPos(engine::Vec2 p) { m_vDivideOutPos = p; }
    void SetDivideOutScale(engine::Vec2 s) { m_vDivideOutScale = s; }
    int GetSplitTime() const { return m_nSplitTime; }
    bool IsLastOne() const { return m_bLastOne; }
    bool IsAllOtherBossDie();
    bool IsAllOtherBossOutWorld();
    bool IsAnyBossDroppingCoin();
    bool IsAnyBossEscaping();

protected:
    const int* GetUnhittableStates() const override;
    bool MirrorBeam() const override { return false; }
    BossSkillBall* CreateBallObject(const sBossInfo::sSkillBallInfo* info) override;
    BossSkillObject* CreateSkillThing(int skillIndex, BossSkillBall* ball) override;

private:
    // Every other copy on the field.
    std::vector<BossA*> Others();
    std::vector<BossA*> All();
    bool DivideActionRunning() const;
    void Divide();
    void RunDivideOut();
    void FrameDivideFightTime(float dt);

    int m_nCurTotalHP = 0;
    int m_nTotalHP = 0;
    int m_nSplitTime = 0;
    sBossInfo::sBossAInfo* m_pAInfo = nullptr;
    bool m_bLastOne = false;
    engine::Vec2 m_vDivideOutPos;
    engine::Vec2 m_vDivideOutScale;
    engine::Vec2 m_vSavedScale;
};

// The boss machine and its kinds over the shipped bosses, as tables of a boss put in a state and what one
// hit, one request or some frames make of it: the recorded (old, new) state pairs, its HP and phase.

#include <algorithm>

#include <gtest/gtest.h>

#include "boss/boss_a.h"
#include "boss/boss_c.h"
#include "boss_test_support.h"

namespace {

using BossMachineTest = BossBattleTest;

TEST_F(BossMachineTest, AHitStopsAtThePhaseThresholdAndOnlyTheLastPhaseDies) {
    // Boss 2: 300 HP, thresholds 0.6, 0.3, 0, damage halved while charging.
    struct Case {
        int phase, state, hp, damage;
        int hpAfter, phaseAfter, stateAfter;
    } cases[] = {
        {0, BOSS_WANDER, 300, 1000, 180, 1, BOSS_ESCAPE},  // one huge hit cannot skip phase 1 or kill
        {0, BOSS_SKILL_PREPARE, 300, 15, 292, 0, BOSS_SKILL_PREPARE},     // 300 - 7.5, truncated
        {1, BOSS_SKILL_PREPARE, 180, 1000, 90, 2, BOSS_SKILL_INTERRUPT},  // the charge breaks off to escape
        {2, BOSS_WANDER, 50, 10, 40, 2, BOSS_WANDER},
        {2, BOSS_WANDER, 50, 1000, 0, 2, BOSS_DEAD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        Boss* boss = IdleBoss(2);
        ASSERT_NE(boss, nullptr);
        boss->SetCurPhrase(c.phase);
        boss->SetState(c.state);
        boss->SetInitHP(c.hp);
        boss->OnHurt(c.damage);
        EXPECT_EQ(std::max(boss->GetCurHP(0), 0), c.hpAfter);  // a killing hit may leave it below 0
        EXPECT_EQ(boss->GetCurPhrase(), c.phaseAfter);
        EXPECT_EQ(boss->GetState(), c.stateAfter);
        LeaveStage();
    }
}

TEST_F(BossMachineTest, FightTimeEndingInAChargeInterruptsItThenFliesOff) {
    Boss* boss = IdleBoss(2);
    ASSERT_NE(boss, nullptr);
    boss->SetState(BOSS_SKILL_PREPARE);
    boss->SetLingerTime(0.001f);
    step();
    EXPECT_FALSE(Saw(BOSS_SKILL_PREPARE, BOSS_CHALLENGE_FAIL))
        << "the request turned into an interrupt is not sent";
    EXPECT_TRUE(Saw(BOSS_CHALLENGE_FAIL, BOSS_SKILL_INTERRUPT));
    ASSERT_TRUE(stepUntil([boss] { return boss->GetState() == BOSS_CHALLENGE_FAIL; }, 300));
    EXPECT_TRUE(Saw(BOSS_SKILL_INTERRUPT, BOSS_CHALLENGE_FAIL));
    ASSERT_TRUE(stepUntil([] { return Manager()->GetState() == BOSS_FIGHT_BACK; }, 2400))
        << "the boss flies off, the stage is lost and ends";
    EXPECT_EQ(Record()->m_nBossStage, 0);
}

TEST_F(BossMachineTest, TheEscapeWaitPlaceIsJustAboveTheVisibleTop) {
    ASSERT_FLOAT_EQ(engine::Director::getInstance()->getVisibleSize().height, 1040);
    Boss* boss = IdleBoss(2);
    ASSERT_NE(boss, nullptr);
    const float above = boss->GetInfo()->m_fAwayFromScreenTopEdge;  // 20: the collider's bottom is at y
    const float worldY = scene->GetLayer(SCENE_LAYER_WORLD)->getPositionY();
    struct Case {
        float bottom;
        bool out;
    } cases[] = {{600, false}, {1040 + above - 1, false}, {1040 + above, true}, {1400, true}};
    for (const Case& c : cases) {
        boss->setPositionY(c.bottom - worldY);
        EXPECT_EQ(boss->IsReachEscapeWaitPos(), c.out) << c.bottom;
    }
}

TEST_F(BossMachineTest, KindASharesOnePoolAndDividesOnlyWhenABodyIsEmptied) {
    // Boss 1: hp 100, 40, 15 (pool 240), two divisions, thresholds 0.6 (144), 0.3 (72), 0.
    struct Case {
        int generation, phase, hp, pool, damage;
        int hpAfter, poolAfter, stateAfter, phaseAfter;
    } cases[] = {
        {0, 0, 100, 240, 1000, 4, 144, BOSS_ESCAPE, 1},  // the threshold lifts the body back: no division
        {0, 1, 4, 144, 1000, 0, 140, BOSS_DIVIDE, 1},    // emptied above the threshold: divides
        {2, 2, 15, 15, 1000, 0, 0, BOSS_DEAD, 2},        // the third generation dies
        {1, 1, 40, 100, 10, 30, 90, BOSS_IDLE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        auto* boss = static_cast<BossA*>(IdleBoss(1));
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->GetTotalHP(0), 240);
        boss->SetSplitTime(c.generation);
        boss->SetInitHP(c.hp);
        boss->SetCurPhrase(c.phase);
        boss->SetCurTotalHP(c.pool, false);
        boss->OnHurt(c.damage);
        EXPECT_EQ(boss->GetCurHP(0), c.hpAfter);
        EXPECT_EQ(boss->GetCurHP(1), c.poolAfter);
        EXPECT_EQ(boss->GetState(), c.stateAfter);
        EXPECT_EQ(boss->GetCurPhrase(), c.phaseAfter);
        LeaveStage();
    }
}

TEST_F(BossMachineTest, KindADivisionLeavesTwoCopiesOfTheNextGeneration) {
    auto* boss = static_cast<BossA*>(IdleBoss(1));
    ASSERT_NE(boss, nullptr);
    boss->SetCurPhrase(1);
    boss->SetInitHP(4);
    boss->SetCurTotalHP(144, false);
    boss->OnHurt(1000);
    ASSERT_EQ(boss->GetState(), BOSS_DIVIDE);
    ASSERT_TRUE(stepUntil([] { return Manager()->GetAllBoss().size() == 2; }, 600));
    for (const auto& entry : Manager()->GetAllBoss()) {
        auto* copy = static_cast<BossA*>(scene->GetThing(entry.first));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetSplitTime(), 1);
        EXPECT_EQ(copy->GetCurHP(0), 40);
        EXPECT_EQ(copy->GetCurHP(1), 140);
        EXPECT_EQ(copy->GetCurPhrase(), 1);
    }
    EXPECT_TRUE(Saw(BOSS_STATE_NONE, BOSS_DIVIDE_OUT) || Saw(BOSS_ENTER, BOSS_DIVIDE_OUT));
    ASSERT_TRUE(stepUntil([this] { return Saw(BOSS_DIVIDE_OUT, BOSS_DIVIDE_IDLE); }, 600));
}

TEST_F(BossMachineTest, KindCShieldTakesHitsFirstAndHealingNeverUndoesAPhase) {
    auto* boss = static_cast<BossC*>(IdleBoss(3));
    ASSERT_NE(boss, nullptr);
    // Boss 3: 400 HP, thresholds 0.6, 0.3, 0; a 50 HP shield from the first return.
    boss->SetCurPhrase(1);
    boss->SetInitHP(200);
    boss->SetState(BOSS_RETURN);
    EXPECT_EQ(boss->GetShieldHP(), 50);
    boss->SetState(BOSS_WANDER);
    boss->OnHurt(80);
    EXPECT_EQ(boss->GetShieldHP(), 0);
    EXPECT_EQ(boss->GetCurHP(0), 170);
    boss->OnAddHP(1000);
    EXPECT_EQ(boss->GetCurHP(0), 240) << "phase 1 heals up to 60 % only";

    boss->SetCurPhrase(0);
    boss->SetInitHP(400);
    boss->SetState(BOSS_WANDER);
    changes.clear();
    boss->OnHurt(280);  // to 30 %: phases 1 and 2 pass at once
    EXPECT_EQ(boss->GetCurPhrase(), 2);
    EXPECT_EQ(boss->GetCurHP(0), 120);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(boss->GetState(), BOSS_ESCAPE);
}

}  // namespace

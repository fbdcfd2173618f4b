// A boss stage by frames over the shipped content: the clouds in and out, the field held and given back, the
// cool-down, wins in the middle and at the end of a line, leaving, and the feature's unlock.

#include <string>

#include <gtest/gtest.h>

#include "boss_test_support.h"
#include "data/data_center.h"
#include "online/analytics_manager.h"
#include "ui/ui_manager.h"
#include "world/coin.h"
#include "world/coin_box.h"

namespace {

// Adds a coin to pay out and a count of the boss events to the boss battle fixture.
class BossFlowTest : public BossBattleTest {
protected:
    // A resting coin on the field, so that the stage's clearing must pay it.
    void AddCoin() {
        Coin* coin = Coin::create(1, 1);
        ASSERT_NE(coin, nullptr);
        scene->GetMainLayer()->GetLayer(MAIN_LAYER_COIN)->addChild(coin);
        coin->setPosition(240, 400);
        step();
    }

    // Adds 1 for each event named "boss" and 0 for the others, whatever their values are.
    static int BossEvents() {
        int count = 0;
        for (const auto& event : AnalyticsManager::GetInstance()->GetEventsForTest())
            count += event.m_strName == "boss";
        return count;
    }
};

TEST_F(BossFlowTest, AStageHoldsTheFieldFromCloudToCloudAndLeavingKeepsOnlyTheCoolDown) {
    // A fixed server time makes the cool-down's end a known sum: 1000 + 120 = 1120.
    Record()->m_llServerTime = 1000;
    AddCoin();
    const int64_t before = Record()->m_llMoney;
    Manager()->StartBossStage(2);
    EXPECT_EQ(Manager()->GetState(), BOSS_FIGHT_TRANSITION_IN);
    EXPECT_EQ(Manager()->GetCurBossStageID(), 2);
    EXPECT_GT(Record()->m_llMoney, before) << "the coin on the field is paid when the stage starts";
    EXPECT_EQ(Record()->m_llBossCdEndTime, 1000 + 120);
    EXPECT_EQ(scene->GetMainLayer()->GetControlMode(), CONTROL_BOSS_AIM);
    for (TowerBase* tower : Towers()) {
        // On entry the towers are held and turned straight up, with the aim at (0, 150).
        EXPECT_TRUE(tower->IsPause());
        EXPECT_NEAR(tower->GetAimDirection().x, 0, 1e-3);
        EXPECT_NEAR(tower->GetAimDirection().y, 150, 1e-3);
    }
    Manager()->StartBossStage(1);  // refused while one runs
    EXPECT_EQ(Manager()->GetCurBossStageID(), 2);

    Boss* boss = StartStage(2);
    ASSERT_NE(boss, nullptr) << "the boss comes when the clouds open";
    EXPECT_EQ(boss->GetState(), BOSS_ENTER);
    EXPECT_EQ(Manager()->GetCurBossStageID(), 2);
    ASSERT_TRUE(stepUntil([boss] { return boss->GetState() == BOSS_WANDER_START; }, 1200));
    for (TowerBase* tower : Towers()) EXPECT_FALSE(tower->IsPause()) << "towers fire while it wanders";

    // The first coin was paid at the start, so leaving needs a new one on the field for its
    // payment to show.
    AddCoin();
    const int64_t atLeave = Record()->m_llMoney;
    Manager()->EndCurBossStage();
    EXPECT_EQ(Manager()->GetState(), BOSS_FIGHT_TRANSITION_OUT);
    EXPECT_GT(Record()->m_llMoney, atLeave) << "the coin on the field is paid when the stage ends";
    // The boss goes at once, but the stage id stays until the clouds are open; code that asks for
    // the stage in between still gets 2.
    EXPECT_TRUE(Manager()->GetAllBoss().empty());
    EXPECT_EQ(Manager()->GetCurBossStageID(), 2) << "still a boss stage while the clouds open";
    EXPECT_EQ(scene->GetMainLayer()->GetControlMode(), CONTROL_NORMAL);
    ASSERT_TRUE(stepUntil([] { return Manager()->GetState() == BOSS_FIGHT_BACK; }, 600));
    EXPECT_EQ(Manager()->GetCurBossStageID(), 0);
    EXPECT_EQ(Record()->m_nBossStage, 0) << "leaving wins nothing";
    EXPECT_EQ(BossEvents(), 0);
    // Leaving neither clears nor restarts the cool-down: it still ends at 1120, counted from the
    // start of the stage.
    EXPECT_EQ(Record()->m_llBossCdEndTime, 1000 + 120);
    ASSERT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_FUNC)) << "back on the boss tab";
    for (TowerBase* tower : Towers()) EXPECT_TRUE(tower->IsPause()) << "the function window holds the field";
}

// A request to leave is ignored both when no stage is on and while the clouds close, so the state
// stays as it was.
TEST_F(BossFlowTest, LeavingActsOnlyWhileTheFightRuns) {
    Manager()->EndCurBossStage();
    EXPECT_EQ(Manager()->GetState(), BOSS_FIGHT_IDLE);
    Manager()->StartBossStage(2);
    Manager()->EndCurBossStage();  // during the clouds in
    EXPECT_EQ(Manager()->GetState(), BOSS_FIGHT_TRANSITION_IN);
}

TEST_F(BossFlowTest, AMidLineWinPaysTheBossAndRecordsTheStageWithoutALinePrize) {
    // With stage 1 already won, stage 2 is the next in its line, and its win moves the record from
    // 1 to 2.
    Record()->m_nBossStage = 1;
    const int64_t money = Record()->m_llMoney;
    const int tickets = Record()->m_nTicket;
    Boss* boss = StartStage(2);
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(FightToWin(6000));
    EXPECT_TRUE(Saw(BOSS_ESCAPE, BOSS_DROP_COIN) && Saw(BOSS_DROP_COIN, BOSS_RETURN))
        << "each phase's end sends it off to rain coins";
    EXPECT_EQ(changes.back().second, BOSS_DEAD);
    EXPECT_EQ(Record()->m_nBossStage, 2);
    // A lower bound, because coins rained during the fight can add to the 5000 reward; the tickets
    // below are exact.
    EXPECT_GE(Record()->m_llMoney, money + 5000);
    EXPECT_EQ(Record()->m_nTicket, tickets + 10);
    EXPECT_EQ(Record()->m_nBossPrizeCount, 0) << "stage 2 does not end its line";
    EXPECT_EQ(BossEvents(), 1);
    // A win alone does not end the stage. This call starts the clouds out, and the stage id is 0
    // once they are done.
    Manager()->ForceDestroyBoss();  // the result window's confirm
    EXPECT_EQ(Manager()->GetState(), BOSS_FIGHT_TRANSITION_OUT);
    ASSERT_TRUE(stepUntil([] { return Manager()->GetState() == BOSS_FIGHT_BACK; }, 600));
    EXPECT_EQ(Manager()->GetCurBossStageID(), 0);
}

TEST_F(BossFlowTest, ALineEndWinGrantsThePrizeRowOfTheCountReached) {
    // The count before the win picks the prize row: 0 gives the tower, 1 a bonus of 0.1, and 2 and
    // 7 give neither.
    struct Case {
        int count;
        bool towerGranted;
        float moneyBonus;
    } cases[] = {{0, true, 0}, {1, false, 0.1f}, {2, false, 0}, {7, false, 0}};
    const sBossPrizeConfig* tower = DataCenter::GetInstance()->GetBossPrizeConfig(0);
    ASSERT_NE(tower, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The record lives on between passes, so count, bonus and stage are set anew each time.
        Record()->m_nBossPrizeCount = c.count;
        Record()->m_fMoneyBonusPer = 0;
        Record()->m_nBossStage = 2;
        // The tower from the first pass stays unlocked in the later ones, so the check compares
        // with what was owned before this win.
        const bool hadTower = SaveDataCenter::GetInstance()->IsTowerUnlocked(tower->prizeTowerID);
        ASSERT_NE(StartStage(3), nullptr);
        // The win is reported directly, without a fight, as only its booking is tested here.
        Manager()->OnStageWin();
        EXPECT_EQ(Record()->m_nBossStage, 3);
        const bool hasRow = DataCenter::GetInstance()->GetBossPrizeConfig(c.count) != nullptr;
        // The count moves on only if a row exists: 0 becomes 1, while a count without a row stays
        // as it is.
        EXPECT_EQ(Record()->m_nBossPrizeCount, hasRow ? c.count + 1 : c.count);
        const bool hasTower = SaveDataCenter::GetInstance()->IsTowerUnlocked(tower->prizeTowerID);
        EXPECT_EQ(hasTower, hadTower || c.towerGranted);
        EXPECT_FLOAT_EQ(Record()->m_fMoneyBonusPer, c.moneyBonus);
        // A stage still running would make the next pass's StartStage be refused.
        LeaveStage();
    }
}

TEST_F(BossFlowTest, EachBossChangeHoldsOrFreesEveryTower) {
    ASSERT_NE(StartStage(1), nullptr);
    // Free states stand between held ones, so both wandering states must really release the towers
    // and the states after them must hold them again.
    struct Case {
        int state;
        bool paused;
    } cases[] = {{BOSS_ESCAPE, true},
                 {BOSS_WANDER_START, false},
                 {BOSS_CHALLENGE_FAIL, true},
                 {BOSS_RETURN_WANDER, false},
                 {BOSS_DEAD, true},
                 {BOSS_DIVIDE, true},
                 {BOSS_IDLE, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The change is sent by hand as an event, so no boss has to be brought into each state by
        // fighting.
        sBossStateChangeInfo change{1, 0, BOSS_STATE_NONE, c.state};
        DispatchCustomEvent(EVENT_BOSS_STATE_CHANGE, &change);
        for (TowerBase* tower : Towers()) EXPECT_EQ(tower->IsPause(), c.paused);
    }
    // Read after the last case, BOSS_IDLE: the towers are held there, yet the layer still takes
    // control input.
    EXPECT_FALSE(scene->GetMainLayer()->IsControlPaused()) << "the idle boss lets the finger aim";
}

TEST_F(BossFlowTest, TheFeatureUnlocksOnlyFromLockedAtAStagesSceneLevel) {
    struct Case {
        // -1 is locked and 0 is unlocked with nothing won. Level 1 is a stage's unlock level and
        // opens the feature; level 2 is none and leaves it locked. A stage of 0 or 3 is not reset.
        int stage, level, expected;
    } cases[] = {{-1, 1, 0}, {-1, 2, -1}, {0, 1, 0}, {3, 1, 3}};
    for (const Case& c : cases) {
        Record()->m_nBossStage = c.stage;
        Record()->m_nSceneLevel = c.level;
        // The event carries no data, so the new level has to be in the record before it is sent.
        DispatchCustomEvent(EVENT_SCENE_LEVEL_CHANGE, nullptr);
        EXPECT_EQ(Record()->m_nBossStage, c.expected) << c.stage << " at level " << c.level;
    }
}

TEST_F(BossFlowTest, ALostStageIsReportedOnceAndTheTablesStayWhileItRuns) {
    ASSERT_NE(StartStage(2), nullptr);
    const int bossID = Manager()->GetBossStageInfo(2)->m_nBossID;
    // The new table gives stage 2 another boss, so the boss id shows whether a refresh was taken.
    SetFile("Config/BossStageConfig.xml",
            "<root nextChallengeCD='120'><s id='2' type='1' bossID='3'/></root>");
    Manager()->Refresh();  // refused: the boss on the field points into the tables
    EXPECT_EQ(Manager()->GetBossStageInfo(2)->m_nBossID, bossID);
    Manager()->OnStageLose();
    // The second report for the same stage must add no event.
    Manager()->OnStageLose();
    EXPECT_EQ(BossEvents(), 1);
    LeaveStage();
    Manager()->Refresh();
    EXPECT_EQ(Manager()->GetBossStageInfo(2)->m_nBossID, 3) << "outside a stage the tables are read again";
}

}  // namespace

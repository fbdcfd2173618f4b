// The fight and result windows over a running stage: the time pulsing through the last 20 seconds, the HP
// bar's bands, the way back when no boss came, and the result's confirm held through its pop-in.

#include <gtest/gtest.h>

#include "boss/boss_battle_wnd.h"
#include "boss/boss_result_wnd.h"
#include "boss_test_support.h"
#include "engine/ui/loading_bar.h"

namespace {

// Both lookups ask the UI manager again on each call. The dynamic_cast gives null when no window
// of that type is found or when it is of another class, so the tests assert the pointer before
// they use it.
class BossWindowsTest : public BossBattleTest {
protected:
    static BossBattleWnd* FightWnd() {
        return dynamic_cast<BossBattleWnd*>(UIManager::GetInstance()->GetWndByType(WND_BOSS_BATTLE));
    }
    static BossResultWnd* ResultWnd() {
        return dynamic_cast<BossResultWnd*>(UIManager::GetInstance()->GetWndByType(WND_BOSS_RESULT));
    }
};

TEST_F(BossWindowsTest, TheTimePulsesOnceASecondThroughItsLastTwentySeconds) {
    // At 60 frames a second, 185 frames from 19.0 s take just over three seconds: one pulse in the
    // first frame and one after each full second make 4. The two paused cases hold the time still
    // to test the limit itself: 20.0 is inside it, 20.5 outside.
    struct Case {
        float left;
        bool paused;
        int frames, pulses;
    } cases[] = {
        {19.0f, false, 1, 1}, {19.0f, false, 3 * 60 + 5, 4}, {20.0f, true, 1, 1}, {20.5f, true, 60, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        // A stage per case, left again at the end of the loop, so that a paused or shortened time
        // does not carry over.
        Boss* boss = IdleBoss(2);
        ASSERT_NE(boss, nullptr);
        ASSERT_NE(FightWnd(), nullptr);
        ASSERT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_BOSS_BATTLE));
        if (c.paused) boss->PauseLingerTime();
        boss->SetLingerTime(c.left);
        int pulses = 0;
        // Read before the first frame, because a pulse is counted as a change of this value and
        // the first one may come at once.
        float last = FightWnd()->GetLastWarnTime();
        for (int i = 0; i < c.frames; ++i) {
            step();
            if (FightWnd()->GetLastWarnTime() != last) ++pulses;
            last = FightWnd()->GetLastWarnTime();
        }
        EXPECT_EQ(pulses, c.pulses);
        if (c.paused && c.pulses) {
            EXPECT_FLOAT_EQ(last, c.left) << "exactly 20.0 pulses too";
        }
        LeaveStage();
    }
}

TEST_F(BossWindowsTest, TheHPBarChangesItsPictureOnlyWhenItEntersAnotherBand) {
    Boss* boss = IdleBoss(2);  // 300 HP
    ASSERT_NE(boss, nullptr);
    BossBattleWnd* wnd = FightWnd();
    ASSERT_NE(wnd, nullptr);
    // A limit belongs to the lower band: 225 of 300 HP is exactly 75% and already band 1, while
    // 226 is still band 0. The same holds at 150 and 75. HP below zero stays in the last band with
    // a percentage of at least 0, and the final 240 shows that the band also goes back up.
    struct Case {
        int hp;
        int band;
    } cases[] = {{300, 0}, {226, 0}, {225, 1}, {151, 1}, {150, 2},
                 {76, 2},  {75, 3},  {0, 3},   {-20, 3}, {240, 0}};
    for (const Case& c : cases) {
        boss->SetInitHP(c.hp);
        wnd->OnUpdateContent();
        EXPECT_EQ(wnd->GetHPBand(), c.band) << c.hp;
        EXPECT_GE(wnd->GetHPPercent(), 0) << c.hp;
    }
}

TEST_F(BossWindowsTest, WithoutABossTheFightWindowOffersOnlyTheWayBack) {
    SetFile("Config/BossStageConfig.xml",
            "<root nextChallengeCD='120'><s id='1' type='1' bossID='99'/></root>");
    Manager()->Refresh();
    // Boss id 99 yields no boss, yet the stage still opens the fight window, which must leave the
    // player a way out.
    EXPECT_EQ(StartStage(1), nullptr);
    BossBattleWnd* wnd = FightWnd();
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(wnd->isVisible());
    EXPECT_TRUE(wnd->FindWidget("TopPart")->isVisible());
    EXPECT_TRUE(wnd->FindWidget("ReturnBtn")->isVisible());
    EXPECT_FALSE(wnd->FindWidget("HPBg")->isVisible());
    LeaveStage();
}

TEST_F(BossWindowsTest, TheResultsConfirmWaitsForThePopInThenEndsTheStage) {
    ASSERT_NE(IdleBoss(2), nullptr);
    UIManager::GetInstance()->ShowWndByType(WND_BOSS_RESULT);
    BossResultWnd* wnd = ResultWnd();
    ASSERT_NE(wnd, nullptr);
    sBossResultInfo result;
    result.m_bWin = true;
    result.m_arrIcon[0] = "RewardCoin";
    result.m_arrText[0] = "5000";
    UIManager::GetInstance()->OnMsgByType(WND_BOSS_RESULT, "", &result);
    EXPECT_TRUE(wnd->FindWidget("winPanel")->isVisible());
    step(40);  // 0.67 s
    wnd->OnWinConfirmClick();
    EXPECT_EQ(Manager()->GetState(), BOSS_FIGHT_RUNNING) << "blocked during the pop-in";
    EXPECT_FALSE(wnd->FindWidget("btnConfirm")->isVisible());
    // 44 frames, about 0.73 s, bring the pop-in to its end; the same click now counts.
    step(4);
    EXPECT_FALSE(wnd->IsBusy());
    wnd->OnWinConfirmClick();
    EXPECT_EQ(Manager()->GetState(), BOSS_FIGHT_TRANSITION_OUT);
    EXPECT_FALSE(UIManager::GetInstance()->IsWndVisible(WND_BOSS_RESULT));
    // The hidden window object is still there and still reports the return key as handled.
    EXPECT_TRUE(wnd->OnReturnKey());
}

}  // namespace

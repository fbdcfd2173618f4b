// The boss tab of the function window over the shipped content: its rows for each stage reached, the rewards
// of the replay variant, the cool-down on the row to challenge, the video skip with and without a video, and
// the prize card of a finished line held until the tab opens.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boss/boss_part.h"
#include "boss_test_support.h"
#include "common/tools.h"
#include "engine/jni/fake_java.h"
#include "engine/ui/text.h"
#include "online/ad_manager.h"
#include "online/analytics_manager.h"
#include "panels/func_wnd.h"
#include "panels/prize_tips_info.h"
#include "panels/prize_tips_wnd.h"
#include "ui/ui_manager.h"
#include "ui/wnd_base.h"

namespace {

// Drives the boss tab the way a player would and reads back what its widgets show. Each test
// writes stage, reset or cool-down values into the save record, opens the tab through the window
// manager and checks the row structs the tab exposes. Record changes made while the tab is open
// reach the widgets only after a refresh or a stepped frame, so tests do one of these before
// looking. Taps go straight to a widget, and their effect is read from the boss manager's current
// stage and the visible windows.
enum eRowLook { KILLED, CHALLENGE, LOCKED };

class BossPartTest : public BossBattleTest {
protected:
    static FuncWnd* Func() {
        return dynamic_cast<FuncWnd*>(UIManager::GetInstance()->GetWndByType(WND_FUNC));
    }
    // Null both when the window does not exist and when its boss part has another type, so callers
    // can check one pointer.
    static BossPart* Tab() {
        return Func() ? dynamic_cast<BossPart*>(Func()->GetPart(FUNC_PART_BOSS)) : nullptr;
    }

    // The function window open on the boss tab.
    static BossPart* OpenTab() {
        // The window has to be up before it is told to switch tabs. The checks below do not stop
        // the test, so a null tab still reaches the caller, which must test for it.
        UIManager::GetInstance()->ShowWndByType(WND_FUNC);
        UIManager::GetInstance()->OnMsgByType(WND_FUNC, "changeToBoss", 0, 0);
        BossPart* tab = Tab();
        EXPECT_NE(tab, nullptr);
        EXPECT_TRUE(tab && tab->IsVisible());
        return tab;
    }

    // The challenge part is asked first, then the killed part, then the locked one. The -1 matches
    // no look, so a row with no part showing fails the comparison.
    static int LookOf(const BossPart::sBossListItem& row) {
        if (row.pShowPart->isVisible()) return CHALLENGE;
        if (row.pKilledAllPart->isVisible()) return KILLED;
        return row.pHidePart->isVisible() ? LOCKED : -1;
    }

    // A missing node and a node that is no text both give the marker, so a wrong widget fails the
    // comparison instead of crashing.
    static std::string TextOf(engine::Node* node) {
        auto* text = dynamic_cast<engine::ui::Text*>(node);
        return text ? text->getString() : "<none>";
    }

    // Sends only the end of a touch, directly to the widget, so even a hidden button can be
    // tapped. The assertion leaves this helper alone; the calling test runs on.
    static void Tap(engine::Node* widget) {
        auto* target = dynamic_cast<engine::ui::Widget*>(widget);
        ASSERT_NE(target, nullptr);
        target->dispatchTouchEventForTest(engine::ui::Widget::TouchEventType::ENDED, engine::Vec2::ZERO);
    }

    // Counts over the whole event list, so the result adds up over a test. The end check comes
    // before the value is read, which keeps events without a "boss" parameter from being
    // dereferenced.
    static int AdEvents(const std::string& value) {
        int count = 0;
        for (const auto& event : AnalyticsManager::GetInstance()->GetEventsForTest()) {
            auto found = event.m_mapParams.find("boss");
            count += event.m_strName == "ad" && found != event.m_mapParams.end() && found->second == value;
        }
        return count;
    }

    // The row to challenge with the cool-down running (90 s left).
    const BossPart::sBossListItem* CoolingRow() {
        // Both times are set before the tab opens: 1090 - 1000 leaves 90 s. The fixture starts
        // with stage 0 cleared, so row 0 is the one to challenge. The returned pointer aims into
        // the tab's own row list and is good only until that list is rebuilt.
        Record()->m_llServerTime = 1000;
        Record()->m_llBossCdEndTime = 1090;
        BossPart* tab = OpenTab();
        if (!tab) return nullptr;
        step();
        return tab->GetRows().empty() ? nullptr : &tab->GetRows()[0];
    }
};

// With 4 cleared, rows 0 to 3 are killed, row 4 is the challenge and row 5 is locked. At -1
// nothing can be challenged yet, and at 9 no further row follows the killed ones.
TEST_F(BossPartTest, TheRowsShowTheClearedStagesTheOneToChallengeAndOneLockedRow) {
    struct Case {
        int cleared;
        std::vector<int> looks;
    } cases[] = {
        {-1, {LOCKED}},
        {0, {CHALLENGE, LOCKED}},
        {4, {KILLED, KILLED, KILLED, KILLED, CHALLENGE, LOCKED}},
        {9, {KILLED, KILLED, KILLED, KILLED, KILLED, KILLED, KILLED, KILLED, KILLED}},
    };
    BossPart* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleared);
        Record()->m_nBossStage = c.cleared;
        // One tab serves all cases, so it is reset and then filled again from the stage just
        // written.
        tab->OnMsg("reset", 0, 0);
        tab->OnUpdateContent();
        const auto& rows = tab->GetRows();
        // Fatal, because the loop below indexes the expected looks by row.
        ASSERT_EQ(rows.size(), c.looks.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_TRUE(rows[r].pItem->isVisible());
            EXPECT_EQ(LookOf(rows[r]), c.looks[r]);
            const float height = rows[r].pItem->getContentSize().height;
            EXPECT_EQ(height, c.looks[r] == CHALLENGE ? 150 : 80);
            if (c.looks[r] == LOCKED) {
                ASSERT_FALSE(rows[r].pHideBossIcon->getChildren().empty());
                const engine::Color3B tint = rows[r].pHideBossIcon->getChildren().front()->getColor();
                // The locked row is row 0 only when cleared is -1, and its icon then keeps its
                // colors. With 0 or 4 cleared it is row 1 or 5 and shows as a silhouette.
                EXPECT_EQ(tint, r == 0 ? engine::Color3B::WHITE : engine::Color3B::BLACK)
                    << "black but row 0";
            }
        }
        for (int j = 0; j < BossPart::kStageRows; ++j) {
            engine::Node* mark = WndBase::GetWidgetByName(tab->GetRoot(), "mask" + std::to_string(j));
            ASSERT_NE(mark, nullptr);
            // With 4 cleared, mask0 to mask3 are hidden and those from mask4 on show; with -1
            // every mask shows.
            EXPECT_EQ(mark->isVisible(), j >= c.cleared) << j;
        }
    }
}

// The row is stage 1. It pays the small reward only when there has been a reset and the best stage
// already reaches it: best 5 without a reset, or a reset with best 0, still gives 5000 and 10.
TEST_F(BossPartTest, TheStageToChallengeShowsTheRewardsOfItsVariantAndTheItemSlotsTheOwnedItems) {
    struct Case {
        int resets, best;
        int64_t money;
        int tickets;
    } cases[] = {{0, 5, 5000, 10}, {1, 0, 5000, 10}, {1, 1, 1000, 2}};
    // Only slot 0 gets an item, before the tab opens, so slots 1 and 2 must show their hidden
    // part.
    Record()->m_arrItemID[0] = 1;
    BossPart* tab = OpenTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->GetItemSlot(0).pUnlockPart->isVisible());
    EXPECT_FALSE(tab->GetItemSlot(0).pHidePart->isVisible());
    EXPECT_FALSE(tab->GetItemSlot(0).pItemNode->getChildren().empty()) << "the owned item's icon";
    for (int i : {1, 2}) {
        EXPECT_TRUE(tab->GetItemSlot(i).pHidePart->isVisible()) << i;
        EXPECT_FALSE(tab->GetItemSlot(i).pUnlockPart->isVisible()) << i;
    }
    for (const Case& c : cases) {
        // Gives each case its own number in a failure: 5, 10 and 11.
        SCOPED_TRACE(c.resets * 10 + c.best);
        Record()->m_nResetCount = c.resets;
        Record()->m_nBestBossStage = c.best;
        tab->OnUpdateContent();
        const BossPart::sBossListItem& row = tab->GetRows()[0];
        EXPECT_EQ(TextOf(row.pCoinText), GetMoneyString(c.money));
        EXPECT_EQ(TextOf(row.pTicketText), std::to_string(c.tickets));
        EXPECT_EQ(TextOf(row.pItemText), "x1");
        // Exactly one child after repeated refreshes: an icon added without removing the last one
        // would make two.
        for (engine::Node* icon : {row.pShowBossIcon, row.pCoinIcon, row.pTicketIcon, row.pItemIcon})
            EXPECT_EQ(icon->getChildren().size(), 1u) << icon->getName();
    }
}

TEST_F(BossPartTest, TheCoolDownOffersTheVideoAndHoldsTheChallengeUntilItEnds) {
    const BossPart::sBossListItem* row = CoolingRow();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->pWatchAdsBtn->isVisible());
    EXPECT_FALSE(row->pChallengeBtn->isVisible());
    EXPECT_EQ(TextOf(row->pCDText), ConvertSecToString(90));
    // The button is hidden but still gets the tap, so this checks that the tab itself refuses and
    // not just that the button is out of sight.
    Tap(row->pChallengeBtn);
    EXPECT_EQ(Manager()->GetCurBossStageID(), 0) << "refused while the cool-down runs";

    // An end time equal to the server time already counts as over.
    Record()->m_llBossCdEndTime = 1000;
    step();
    EXPECT_FALSE(row->pWatchAdsBtn->isVisible());
    ASSERT_TRUE(row->pChallengeBtn->isVisible());
    Tap(row->pChallengeBtn);
    EXPECT_EQ(Manager()->GetCurBossStageID(), 1);
    EXPECT_FALSE(UIManager::GetInstance()->IsWndVisible(WND_FUNC));
}

TEST_F(BossPartTest, WithoutAVideoTheSkipIsRefusedWithANotice) {
    const BossPart::sBossListItem* row = CoolingRow();
    ASSERT_NE(row, nullptr);
    Tap(row->pWatchAdsBtn);
    EXPECT_EQ(Manager()->GetCurBossStageID(), 0);
    EXPECT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_CONFIRM)) << "Tips_NoAd";
    // The mask must be down, or the refused tap would leave the tab covered.
    EXPECT_FALSE(WndBase::GetWidgetByName(Tab()->GetRoot(), "TouchMask")->isVisible());
}

// Runs through the Java side of the video bridge; skipped while the bridge only stands in.
TEST_F(BossPartTest, AWatchedVideoStartsTheStageThroughTheCoolDown) {
    // Only the question whether a video can play is answered here. Starting one is registered
    // further down, so the first tap meets a bridge that says yes and then fails to start.
    engine::FakeJava::registerStatic("org/kestrel/cpp/ADManager", "canPlayVideoAd", "()Z",
                                     [](const std::vector<engine::FakeJava::Value>&) { return true; });
    if (!ADManager::GetInstance()->GetCanPlayVideoAd()) GTEST_SKIP() << "the video bridge is not there yet";
    const BossPart::sBossListItem* row = CoolingRow();
    ASSERT_NE(row, nullptr);
    engine::Node* mask = WndBase::GetWidgetByName(Tab()->GetRoot(), "TouchMask");

    Tap(row->pWatchAdsBtn);
    EXPECT_FALSE(mask->isVisible()) << "a video that cannot start gives the tab back at once";

    engine::FakeJava::registerStatic(
        "org/kestrel/cpp/ADManager", "playVideoAd", "()V",
        [](const std::vector<engine::FakeJava::Value>&) { return engine::FakeJava::Value(); });
    Tap(row->pWatchAdsBtn);
    EXPECT_TRUE(mask->isVisible());
    ADManager::GetInstance()->OnPlayVideoAdResult(false);
    step();
    EXPECT_FALSE(mask->isVisible());
    // The count covers both taps so far, so the failed start and the broken-off video together log
    // a single "adno".
    EXPECT_EQ(AdEvents("adno"), 1);
    EXPECT_EQ(Manager()->GetCurBossStageID(), 0);

    Tap(row->pWatchAdsBtn);
    ADManager::GetInstance()->OnPlayVideoAdResult(true);
    step();
    EXPECT_FALSE(mask->isVisible());
    EXPECT_EQ(AdEvents("adyes"), 1);
    EXPECT_EQ(Manager()->GetCurBossStageID(), 1) << "the video skips the cool-down";
    EXPECT_FALSE(UIManager::GetInstance()->IsWndVisible(WND_FUNC));
}

TEST_F(BossPartTest, APrizeSentWhileTheTabIsHiddenIsShownOnceWhenItOpens) {
    UIManager* windows = UIManager::GetInstance();
    OpenTab();  // the stage was started from the tab
    windows->HideWndByType(WND_FUNC);
    ASSERT_FALSE(Tab()->IsVisible());
    // A hidden tab only stores the prize number; the card waits for the next opening.
    windows->OnMsgByType(WND_FUNC, "bossPrize", 1, 0);
    EXPECT_FALSE(windows->IsWndVisible(WND_PRIZE_TIPS));
    ASSERT_NE(Tab(), nullptr);
    EXPECT_EQ(Tab()->GetPrizeToShow(), 1);

    OpenTab();
    ASSERT_TRUE(windows->IsWndVisible(WND_PRIZE_TIPS));
    auto* card = dynamic_cast<PrizeTipsWnd*>(windows->GetWndByType(WND_PRIZE_TIPS));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->GetPart(PRIZE_DPS)->isVisible());
    EXPECT_EQ(Tab()->GetPrizeToShow(), -1);

    windows->HideWndByType(WND_PRIZE_TIPS);
    // 60 frames are one second, time for the card to close before it is checked again.
    step(60);
    ASSERT_FALSE(windows->IsWndVisible(WND_PRIZE_TIPS));
    // Called directly to repeat an opening; with the stored prize back at -1 no second card may
    // appear.
    Tab()->OnHide();
    Tab()->OnShow();
    EXPECT_FALSE(windows->IsWndVisible(WND_PRIZE_TIPS)) << "once";

    // The tab is showing now, so a valid prize would not have to wait. Number 7 must neither open
    // a card nor stay stored.
    windows->OnMsgByType(WND_FUNC, "bossPrize", 7, 0);
    EXPECT_FALSE(windows->IsWndVisible(WND_PRIZE_TIPS)) << "no row, no card";
    EXPECT_EQ(Tab()->GetPrizeToShow(), -1);
}

}  // namespace

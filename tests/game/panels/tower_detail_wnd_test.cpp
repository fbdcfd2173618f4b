/*
 * Checks the window that edits a placed tower's start and end delay and, for a word tower, its
 * chosen word. Open writes a save record for base 1, shows the window and sends it the base
 * number; the tests then press its buttons and sliders and compare the window's values with the
 * stored record. The window works on values of its own, and the record changes only on confirm. A
 * record must be in place before the message, because the window picks its panel from it.
 */
#include "panels/tower_detail_wnd.h"

#include "data/tower_save_info.h"
#include "engine/ui/slider.h"
#include "panels_test_support.h"

// Two towers: 101 a general tower, 301 a word tower on word record 7 (slots 1, 3 and 5 open); tower 401 has
// a save type the window does not know and 501 a word record that is missing. The word table maps slot u to
// the widgets of word 31 - u.
class TowerDetailWndTest : public PanelsTest {
protected:
    void LoadTables() override {
        PanelsTest::LoadTables();
        SetFile("Config/StringResConfig-Eng.xml", R"(<root><S id="misc_FloatTimeS" value="%.2fs"/></root>)");
        ASSERT_TRUE(DataCenter::GetInstance()->LoadStringResConfig(true));
        std::string words;
        // The words run backwards so that a slot number cannot be mistaken for a widget number.
        // Slot 3 gets word 31 - 3 = 28, whose widgets are numbered from one and so end in 29.
        for (int u = 0; u < TowerDetailWnd::kWordSlots; ++u)
            words += "<word resID=\"" + std::to_string(31 - u) + "\"/>";
        SetTable("WordConfig.xml", words + R"(<node id="7" wordList="1,3,5" bulletList="1,1,1"/>)");
        SetTable("TowerConfig.xml", R"(<tower id="101" type="1" saveType="0"/>
            <tower id="301" type="3" saveType="1" wordID="7"/><tower id="401" type="4" saveType="2"/>
            <tower id="501" type="5" saveType="1" wordID="8"/>)");
        ASSERT_TRUE(DataCenter::GetInstance()->LoadTowerWordConfig(true));
        ASSERT_TRUE(DataCenter::GetInstance()->LoadTowerConfig(true));
    }

    // Places a record on base 1 and opens the window on it, as the upgrade panel does.
    TowerDetailWnd* Open(int towerID, int saveType, float start, float end, int word = 0) {
        sTowerSaveInfo record;
        record.m_nTowerID = towerID;
        record.m_nSaveType = saveType;
        record.m_fStartDelay = start;
        record.m_fEndDelay = end;
        record.m_sWordParam.m_nWordIndex = word;
        // Tower id 0 stores nothing and so stands for an empty base. That works only if no record
        // is left on base 1 from before.
        if (towerID) SaveDataCenter::GetInstance()->GetAllTowerInfo()[1] = record;
        UIManager::GetInstance()->ShowWndByType(WND_TOWER_DETAIL);
        // The 1 is the base whose record the window is to show, the same key the record was stored
        // under.
        UIManager::GetInstance()->OnMsgByType(WND_TOWER_DETAIL, "", 1, 0);
        return Window<TowerDetailWnd>(WND_TOWER_DETAIL);
    }
    // Looks the record up anew at each call, so it shows what the window has written. Base 1 must
    // hold a record, since the result is dereferenced.
    static const sTowerSaveInfo& Stored() { return *SaveDataCenter::GetInstance()->GetTowerInfoByBaseID(1); }
    static engine::ui::Slider* StartSlider() {
        return WndBase::FindWidget<engine::ui::Slider>(Widget(WND_TOWER_DETAIL, "delayPart"),
                                                       "startDelaySlide");
    }
    // Runs 120 frames before looking, which leaves time for a window that closes over several
    // frames.
    static bool Closed() {
        step(120);
        return !UIManager::GetInstance()->IsWndVisible(WND_TOWER_DETAIL);
    }
};

// Whole seconds above zero are split as one second less and 100 percent: 5.0 gives 4 and 100, and
// 60.0 gives 59 and 100, so the seconds part stays within 0 to 59. The float nearest to 4.35 lies
// slightly below it, so cutting the percent off would give 34, and 35 needs rounding.
TEST_F(TowerDetailWndTest, StoredDelaysSplitIntoWholeSecondsAndPercent) {
    struct Case {
        float delay;
        int whole, percent;
    };
    for (Case c :
         {Case{0, 0, 0}, Case{5.0f, 4, 100}, Case{5.5f, 5, 50}, Case{60.0f, 59, 100}, Case{4.35f, 4, 35}}) {
        // Starting at -1, which no split gives, shows up a result that was not written.
        int whole = -1, percent = -1;
        TowerDetailWnd::SplitDelay(c.delay, whole, percent);
        EXPECT_EQ(whole, c.whole) << c.delay;
        EXPECT_EQ(percent, c.percent) << c.delay;
    }
    TowerDetailWnd* wnd = Open(101, 0, 4.35f, 5.0f);
    EXPECT_EQ(StartSlider()->getPercent(), 35);
    EXPECT_FLOAT_EQ(wnd->GetStartDelay(), 4.35f);
    EXPECT_FLOAT_EQ(wnd->GetEndDelay(), 5.0f);
    EXPECT_EQ(TextOf(Widget(WND_TOWER_DETAIL, "delayPart"), "endDealyText"), "5.00s");
    EXPECT_EQ(wnd->GetCurPanel(), Widget(WND_TOWER_DETAIL, "generalPart"));
    // The delay widgets have to hang under the general panel's own anchor, not just be visible
    // somewhere in the window.
    EXPECT_EQ(Widget(WND_TOWER_DETAIL, "delayPart")->getParent(),
              WndBase::FindWidget(Widget(WND_TOWER_DETAIL, "generalPart"), "delayPos"));
}

TEST_F(TowerDetailWndTest, ButtonsStopAtTheBoundsAndTheSliderAddsHundredths) {
    TowerDetailWnd* wnd = Open(101, 0, 0, 59.5f);
    Tap(Widget(WND_TOWER_DETAIL, "startDelaySub"));
    EXPECT_EQ(wnd->GetStartWholeSeconds(), 0);
    EXPECT_FLOAT_EQ(wnd->GetStartDelay(), 0);
    Tap(Widget(WND_TOWER_DETAIL, "startDelayAdd"));
    EXPECT_FLOAT_EQ(wnd->GetStartDelay(), 1);
    // The end delay starts as 59 seconds and 50 percent. The seconds are already at their upper
    // bound, so three presses change nothing.
    for (int i = 0; i < 3; ++i) Tap(Widget(WND_TOWER_DETAIL, "endDelayAdd"));
    EXPECT_EQ(wnd->GetEndWholeSeconds(), 59);
    EXPECT_FLOAT_EQ(wnd->GetEndDelay(), 59.5f);
    auto* endSlider =
        WndBase::FindWidget<engine::ui::Slider>(Widget(WND_TOWER_DETAIL, "delayPart"), "endDelaySlide");
    // The slider's share is added to the whole seconds: 59 + 1.00 = 60, the largest delay. One
    // press on the minus button then takes only the seconds down, to 58 + 1.00 = 59.
    endSlider->simulateDragToPercent(100);
    EXPECT_FLOAT_EQ(wnd->GetEndDelay(), 60.0f);
    Tap(Widget(WND_TOWER_DETAIL, "endDelaySub"));
    EXPECT_FLOAT_EQ(wnd->GetEndDelay(), 59.0f);
    StartSlider()->simulateDragToPercent(59);
    EXPECT_FLOAT_EQ(wnd->GetStartDelay(), 1.59f);
}

TEST_F(TowerDetailWndTest, ConfirmStoresTheDelaysAndKeepsAGeneralTowersWord) {
    // The delay of 1.0 opens as 0 seconds and 100 percent. The plus button makes that 1 and 100,
    // and the slider at 50 then gives 1.5. Word 9 means nothing to a general tower but must come
    // through the confirm untouched.
    Open(101, 0, 1.0f, 2.0f, 9);
    Tap(Widget(WND_TOWER_DETAIL, "startDelayAdd"));
    StartSlider()->simulateDragToPercent(50);
    Tap(Widget(WND_TOWER_DETAIL, "btnConfirm"));
    EXPECT_FLOAT_EQ(Stored().m_fStartDelay, 1.5f);
    EXPECT_FLOAT_EQ(Stored().m_fEndDelay, 2.0f);
    EXPECT_EQ(Stored().m_sWordParam.m_nWordIndex, 9);
    EXPECT_TRUE(Closed());
}

TEST_F(TowerDetailWndTest, CancelBackdropAndBackKeyCloseUnchanged) {
    const std::function<void()> closers[] = {
        [] { Tap(Widget(WND_TOWER_DETAIL, "btnCancle")); },
        [] { Tap(Widget(WND_TOWER_DETAIL, "GreyBg")); },
        [] { EXPECT_TRUE(Window<TowerDetailWnd>(WND_TOWER_DETAIL)->OnReturnKey()); },
    };
    for (const auto& close : closers) {
        // Each way of closing gets a fresh record. The plus button moves the window's start delay
        // from 3.0 to 4.0, so a stored 3.0 afterwards proves the edit was dropped.
        Open(101, 0, 3.0f, 4.0f);
        Tap(Widget(WND_TOWER_DETAIL, "startDelayAdd"));
        close();
        EXPECT_FLOAT_EQ(Stored().m_fStartDelay, 3.0f);
        EXPECT_TRUE(Closed());
    }
}

TEST_F(TowerDetailWndTest, AWordTowerOpensItsWordsAndStoresTheChosenOne) {
    TowerDetailWnd* wnd = Open(301, 1, 0, 0, 3);
    EXPECT_EQ(wnd->GetCurPanel(), Widget(WND_TOWER_DETAIL, "wordPart"));
    EXPECT_EQ(wnd->GetChosenWord(), 3);
    // Slot 3 shows word 28: the widgets numbered 29, moved onto anchor 4.
    EXPECT_EQ(wnd->GetSlotSelection(3), Widget(WND_TOWER_DETAIL, "select29"));
    EXPECT_EQ(wnd->GetSlotChoice(3)->getPosition(), Widget(WND_TOWER_DETAIL, "pos4")->getPosition());
    // The record opens slots 1, 3 and 5 only, so these four, the first and last slot among them,
    // must show their locks.
    for (int slot : {0, 2, 4, 31}) EXPECT_TRUE(wnd->GetSlotLock(slot)->isVisible()) << slot;
    EXPECT_TRUE(wnd->GetSlotSelection(3)->isVisible());
    EXPECT_TRUE(wnd->GetSlotChoice(5)->isVisible());
    Tap(wnd->GetSlotChoice(5));
    EXPECT_EQ(wnd->GetChosenWord(), 5);
    // Choosing another word has to turn the old slot back as well: slot 3 shows its choice widget
    // again and loses the selection mark.
    EXPECT_TRUE(wnd->GetSlotChoice(3)->isVisible());
    EXPECT_FALSE(wnd->GetSlotSelection(3)->isVisible());
    EXPECT_TRUE(wnd->GetSlotSelection(5)->isVisible());
    Tap(Widget(WND_TOWER_DETAIL, "btnConfirm"));
    EXPECT_EQ(Stored().m_sWordParam.m_nWordIndex, 5);
}

TEST_F(TowerDetailWndTest, ClosesItselfWithoutTowerWordRecordOrKnownSaveType) {
    struct Case {
        int towerID, saveType;
    };
    // In order: no tower on the base, a tower id that is not in the table, a word tower whose word
    // record 8 is missing, and a save type the window has no panel for.
    for (Case c : {Case{0, 0}, Case{999, 0}, Case{501, 1}, Case{401, 2}}) {
        // Open stores nothing for tower 0, so base 1 has to be emptied first or the window could
        // find an earlier record there.
        SaveDataCenter::GetInstance()->GetAllTowerInfo().erase(1);
        EXPECT_EQ(Open(c.towerID, c.saveType, 1, 1)->GetCurPanel(), nullptr) << c.towerID;
        EXPECT_TRUE(Closed()) << c.towerID;
    }
}

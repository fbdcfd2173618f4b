/*
 * Checks the formation window, which stores tower layouts in slots and swaps a slot with the
 * towers on the field. The first three tests call its static functions on hand-made layouts: the
 * measures, the checks that refuse with a tip, and the rewriting of unlocked bases. The last two
 * open the window, tap a slot's buttons and confirm. A swap changes the save data at once and then
 * rebuilds the scene over several frames, tracked by GetSwapState. All of them rest on the small
 * tables and the starting record made in LoadTables.
 */
#include "panels/formation_wnd.h"

#include "data/tower_save_info.h"
#include "engine/ui/button.h"
#include "panels/ui_remind_manager.h"
#include "panels_test_support.h"
#include "world/base.h"
#include "world/tower_base.h"

// Bases 1, 2, 3 and 15; tower 101 (type 1, 50) upgrades to 102 (80), 201 (type 2, 30) is stocked, 301
// (type 3, 40) stays locked. The player holds 100 money, bases 1 and 2 and a stock of one tower 201.
class FormationWndTest : public PanelsTest {
protected:
    void LoadTables() override {
        PanelsTest::LoadTables();
        for (const char* layout : {"UI/FormationWnd.csb", "UI/WaitWnd.csb"}) ShipLayout(layout);
        // The tips are cut down to a word and their placeholder, so a test can read the number in
        // them, as in "need 3" or "short 1".
        SetFile("Config/StringResConfig-Eng.xml",
                R"(<root><S id="Tips_UnlockBaseNotEnoughForFormation" value="need %d"/>
            <S id="Tips_MoneyNotEnoughForFormation" value="short %s"/></root>)");
        ASSERT_TRUE(DataCenter::GetInstance()->LoadStringResConfig(true));
        SetTable("SceneConfig.xml", R"(<scene src="" size="960,900" baseID="1,2,3,15" groundHeight="100"/>)");
        SetFile("Config/BaseConfig.xml", R"(<root price="10,100,300">
            <base id="1" x="-240" y="280" res=""/><base id="2" x="-144" y="280" res=""/>
            <base id="3" x="-48" y="280" res=""/><base id="15" x="48" y="280" res=""/></root>)");
        engine::FileUtils::getInstance()->setSearchRoots({std::string(IDLE_TEST_FIXTURES_DIR) + "/world/none",
                                                          std::string(IDLE_TEST_FIXTURES_DIR) + "/towers"});
        // The four views differ in id alone, as these tests depend on tower ids and prices and not
        // on looks.
        std::string views;
        for (const char* id : {"101", "102", "201", "301"})
            views +=
                std::string("<view id=\"") + id +
                R"(" type="1" scale="1" sound="" aim="1,0,40" collider="-30,0,60,90" anchorPoint="0.5,0" )"
                R"(res="t_gen" rotationRange="-60,60" attackCD="1.0"/>)";
        SetTable("TowerViewConfig.xml", views);
        // The nextLevel link makes 102 an upgrade of 101, so a 102 is worth both steps: 50 + 80 =
        // 130.
        SetTable("TowerConfig.xml", R"(
            <tower id="101" type="1" first="true" nextLevel="102" cost="50" towerViewID="101"/>
            <tower id="102" type="1" cost="80" towerViewID="102"/>
            <tower id="201" type="2" first="true" numType="true" cost="30" towerViewID="201"/>
            <tower id="301" type="3" first="true" cost="40" towerViewID="301"/>)");
        ReloadTables();
        ASSERT_TRUE(DataCenter::GetInstance()->LoadTowerViewConfig(true));
        ASSERT_TRUE(DataCenter::GetInstance()->LoadTowerConfig(true));
        SaveDataCenter* saves = SaveDataCenter::GetInstance();
        saves->UnlockTower(101);
        saves->UnlockTower(201);
        // Type 2 is counted by stock, so besides being unlocked it needs a tower in store before
        // one can be placed.
        saves->AddNumTowerNumByType(2, 1);
        saves->UnlockBase(1);
        saves->UnlockBase(2);
        Record()->m_llMoney = 100;
    }

    // Builds a layout from pairs of base id and tower id. A pair with tower 0 still makes an
    // entry, which stands for an empty base.
    static FormationWnd::Layout Layout(std::initializer_list<std::pair<int, int>> towers) {
        FormationWnd::Layout layout;
        for (auto [base, tower] : towers) layout[base].m_nTowerID = tower;
        return layout;
    }
    FormationWnd* Open() {
        UIManager::GetInstance()->ShowWndByType(WND_FORMATION);
        return Window<FormationWnd>(WND_FORMATION);
    }
    // The path of the button's picture tells whether the slot is shown as affordable (SwapBtn) or
    // not (SwapRedBtn).
    static std::string SwapPicture(FormationWnd* wnd, int slot) {
        return static_cast<engine::ui::Button*>(wnd->GetItems()[slot].swapBtn)->getNormalTexture().getPath();
    }
};

TEST_F(FormationWndTest, TheMeasuresSumSellValuesCountTowersAndNeedSceneLevels) {
    FormationWnd::Layout layout = Layout({{1, 102}, {2, 201}, {12, 0}, {15, 101}});
    int count = 0;
    EXPECT_EQ(FormationWnd::GetMoneyCostFromFormation(layout), 130 + 0 + 50);  // the stocked tower is free
    EXPECT_EQ(FormationWnd::GetMoneyCostAndUnlockBaseFromFormation(layout, count), 180);
    // Base 12 holds tower 0 and is not counted, which leaves bases 1, 2 and 15.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(FormationWnd::GetBaseUnlockNumFromFormation(layout), 3);
    // Base 15 is out of reach at scene level 1 and asks for level 2, while base 12 in the next
    // check is content with level 1.
    EXPECT_EQ(FormationWnd::GetSceneLevelNeedFromFormation(layout), 2);
    EXPECT_EQ(FormationWnd::GetSceneLevelNeedFromFormation(Layout({{12, 101}})), 1);
    Record()->m_nSceneLevel = 9;  // past the usable-base table: its last row
    EXPECT_EQ(FormationWnd::GetMaxUsableBaseID(), 18);
}

TEST_F(FormationWndTest, TheChecksRefuseWithTheirTip) {
    struct Case {
        const char* what;
        FormationWnd::Layout layout;
        std::string tip;  // "" for none
    };
    Record()->m_nSceneLevel = 1;
    // Each refused layout breaks a single rule, so the tip shows which check stopped it. An
    // unknown tower is refused without a tip, and the last layout uses exactly the one 201 in
    // stock.
    const Case cases[] = {
        {"base 15 at scene level 1", Layout({{15, 101}}), "Tips_BaseHideInSceneLevel"},
        {"unknown tower", Layout({{1, 999}}), ""},
        {"locked type", Layout({{1, 301}}), "Tips_FormationTowerLocking"},
        {"two of a stock of one", Layout({{1, 201}, {2, 201}}), "Tips_FormationNumTypeTowerLess"},
        {"fits", Layout({{1, 101}, {2, 201}}), ""},
    };
    for (const Case& c : cases) {
        bool passed = FormationWnd::CheckTowerUnlockedStorageNumAndSceneLvOKToBuildFormation(c.layout);
        EXPECT_EQ(passed, std::string(c.what) == "fits") << c.what;
        EXPECT_EQ(TakeTip(), c.tip) << c.what;
    }
    int64_t change = 0;
    // Both conditions fail here: three bases are needed with two unlocked, and 3 * 50 = 150 is
    // asked of 100 money. The tip about bases appears, so they are checked before the money, and
    // it names the total needed, not the one missing.
    EXPECT_FALSE(FormationWnd::CheckMoneyAndUnlockBaseEnoughToBuildFormation(
        Layout({{1, 101}, {2, 101}, {3, 101}}), change));
    EXPECT_EQ(TakeTip(), "need 3");
    SaveDataCenter::GetInstance()->GetAllTowerInfo()[1].m_nTowerID = 101;  // refunds 50
    // The 102 costs 130 and the 101 on the field gives back 50, so 80 must be paid: 79 is one
    // short and exactly 80 is enough.
    Record()->m_llMoney = 79;
    EXPECT_FALSE(FormationWnd::CheckMoneyAndUnlockBaseEnoughToBuildFormation(Layout({{1, 102}}), change));
    EXPECT_EQ(TakeTip(), "short 1");
    Record()->m_llMoney = 80;
    EXPECT_TRUE(FormationWnd::CheckMoneyAndUnlockBaseEnoughToBuildFormation(Layout({{1, 102}}), change));
    // The change is seen from the player's side, refund minus cost, so paying 80 gives -80.
    EXPECT_EQ(change, 50 - 130);
}

TEST_F(FormationWndTest, TheUnlockedBasesTakeTheLayoutsAndNeverFewer) {
    struct Case {
        std::vector<int> before;
        FormationWnd::Layout layout;
        std::vector<int> after;  // the unlocked ids, sorted
    };
    // The layout's bases are always kept, and old bases fill the remaining places up to the old
    // number. With 1, 2 and 5 unlocked and a layout on 3 and 4, one place is left and base 1 takes
    // it. With only base 1 unlocked the layout needs both places, so the number grows to two and
    // base 1 is lost.
    const Case cases[] = {
        {{1, 2}, Layout({}), {1, 2}},
        {{1, 2}, Layout({{3, 101}}), {1, 3}},
        {{1, 2, 5}, Layout({{3, 101}, {4, 101}}), {1, 3, 4}},
        {{1}, Layout({{3, 101}, {4, 101}}), {3, 4}},
    };
    for (const Case& c : cases) {
        // The record keeps unlocked bases in 18 slots, where 0 marks a free one.
        int32_t unlocked[18] = {};
        std::copy(c.before.begin(), c.before.end(), unlocked);
        FormationWnd::RewriteUnlockedBases(unlocked, c.layout);
        std::vector<int> after;
        for (int32_t id : unlocked)
            if (id) after.push_back(id);
        // Sorted because the test is about which bases are unlocked, not about the slots they land
        // in.
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, c.after) << c.before.size();
    }
}

TEST_F(FormationWndTest, SwappingAnEmptySlotSellsTheFieldOneTowerAFrame) {
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    saves->SetTowerInfo(1, 101, engine::Vec2(0, 1), 0, 0, nullptr);
    saves->SetTowerInfo(2, 201, engine::Vec2(0, 1), 0, 0, nullptr);
    // The towers were only written to the save data; this frame lets the scene build them.
    step(1);
    ASSERT_EQ(scene->GetAllTower().size(), 2u);
    FormationWnd* wnd = Open();
    EXPECT_EQ(SwapPicture(wnd, 0), "UI/FormationWnd/SwapBtn.png");
    Tap(wnd->GetItems()[0].swapBtn);
    EXPECT_EQ(ShownTip(), "Tips_ConfirmToSwapFormation");
    Yes();
    // Selling the 101 brings 50, while the 201 goes back to stock and brings no money: 100 + 50 =
    // 150. This and the next two checks hold before any frame has run.
    EXPECT_EQ(Record()->m_llMoney, 150);
    EXPECT_TRUE(saves->GetAllTowerInfo().empty());
    EXPECT_EQ(saves->LoadFormation(0).size(), 2u);
    EXPECT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_WAIT));
    // In state 2 the field loses one tower a frame, from two to none; states 3 to 6 then take a
    // frame each, and the eighth frame returns to 0. Reminders stay paused until then.
    const int expected[][2] = {{2, 2}, {2, 1}, {2, 0}, {3, 0},
                               {4, 0}, {5, 0}, {6, 0}};  // state and towers by frame
    for (const auto& frame : expected) {
        step(1);
        EXPECT_EQ(wnd->GetSwapState(), frame[0]);
        EXPECT_EQ(scene->GetAllTower().size(), static_cast<size_t>(frame[1]));
        EXPECT_TRUE(UIRemindManager::GetInstance()->IsPause());
    }
    step(1);
    EXPECT_EQ(wnd->GetSwapState(), 0);
    EXPECT_FALSE(UIRemindManager::GetInstance()->IsPause());
    EXPECT_FALSE(UIManager::GetInstance()->IsWndVisible(WND_WAIT));
    // The empty layout names no bases, so the two unlocked ones stay.
    EXPECT_EQ(saves->GetBaseUnlockNum(), 2);

    // And back: the towers return, paused and hidden under the function window's rule.
    step(60);
    Tap(wnd->GetItems()[0].swapBtn);
    Yes();
    step(12);
    // Buying the 101 back costs the 50 it was sold for, and the 201 comes out of stock for
    // nothing: 150 - 50 = 100.
    EXPECT_EQ(Record()->m_llMoney, 100);
    ASSERT_EQ(scene->GetAllTower().size(), 2u);
    for (const auto& entry : scene->GetAllTower()) {
        auto* tower = static_cast<TowerBase*>(entry.second);
        EXPECT_TRUE(tower->IsPause());
        EXPECT_FALSE(tower->isVisible());
    }
    // A swap goes both ways, so the slot now holds the empty field that the towers replaced.
    EXPECT_TRUE(saves->LoadFormation(0).empty());
}

TEST_F(FormationWndTest, AShortSlotIsRedAndRefusedAndCleaningAsksFirst) {
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    // A 102 costs 130, and with an empty field there is no refund, so the starting 100 money is 30
    // short.
    FormationWnd::Layout rich = Layout({{1, 102}});
    saves->SaveFormation(1, rich);
    FormationWnd* wnd = Open();
    EXPECT_EQ(SwapPicture(wnd, 1), "UI/FormationWnd/SwapRedBtn.png");
    Tap(wnd->GetItems()[1].swapBtn);
    EXPECT_EQ(TakeTip(), "short 30");
    // State 0 means that the refusal came before any part of the swap had begun.
    EXPECT_EQ(wnd->GetSwapState(), 0);
    Tap(wnd->GetItems()[1].cleanBtn);
    EXPECT_EQ(ShownTip(), "Tips_ConfirmToCleanFormation");
    // Asking alone must not touch the slot; it is emptied only by the Yes below.
    EXPECT_EQ(saves->LoadFormation(1).size(), 1u);
    Yes();
    EXPECT_TRUE(saves->LoadFormation(1).empty());
    // An empty slot costs nothing, so the button loses its red picture as soon as the cleaning is
    // confirmed.
    EXPECT_EQ(SwapPicture(wnd, 1), "UI/FormationWnd/SwapBtn.png");
}

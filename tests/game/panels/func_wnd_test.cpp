/*
 * Checks the window for buying bases, building and upgrading towers and raising technology,
 * through taps, direct calls to its panels and messages. The fixture fills small config tables
 * before a test runs; a test then sets the money in the record, acts on a panel, and reads the
 * outcome from the save data, the record or the visible panels. Save data, tables and window
 * manager are singletons, so a change made in one step is what the next step meets. The panels are
 * reached through the window, which has to be open first.
 */
#include <list>

#include "common/tools.h"
#include "data/global_data.h"
#include "engine/events/touch.h"
#include "engine/ui/list_view.h"
#include "panels/battle_wnd.h"
#include "panels/build_part.h"
#include "panels/build_tower_part.h"
#include "panels/func_wnd.h"
#include "panels/grid_part.h"
#include "panels/prize_tips_wnd.h"
#include "panels/tech_part.h"
#include "panels/unlock_base_part.h"
#include "panels/upgrade_tower_part.h"
#include "panels_test_support.h"
#include "world/base.h"

// The panels' battle over six bases in one row (base 5 in the middle) and two tower types: type 1 runs 101
// (50, unlocks 201) -> 102 (80) -> 103 (128); type 2 is tower 201 (30). Bases cost 10, 100, 300. Box levels
// 0..2 cost 0, 250, 500; the technology lines are [box, click power (needs a box level), box again].
class FuncWndTest : public PanelsTest {
protected:
    void LoadTables() override {
        PanelsTest::LoadTables();
        SetTable("SceneConfig.xml",
                 R"(<scene src="" size="960,900" baseID="1,2,3,4,5,6" groundHeight="100"/>)");
        SetFile("Config/BaseConfig.xml", R"(<root price="10,100,300">
            <base id="1" x="-240" y="280" res=""/><base id="2" x="-144" y="280" res=""/>
            <base id="3" x="-48" y="280" res=""/><base id="5" x="48" y="280" res=""/>
            <base id="4" x="144" y="280" res=""/><base id="6" x="240" y="280" res=""/></root>)");
        SetTable("TowerViewConfig.xml",
                 R"(<view id="101" type="1" res="none"/><view id="102" type="1" res="none"/>
            <view id="103" type="1" res="none"/><view id="201" type="1" res="none"/>)");
        SetTable("TowerConfig.xml", R"(
            <tower id="101" type="1" first="true" unlockTowerID="201" nextLevel="102" cost="50" towerViewID="101"/>
            <tower id="102" type="1" nextLevel="103" cost="80" towerViewID="102"/>
            <tower id="103" type="1" cost="128" towerViewID="103"/>
            <tower id="201" type="2" first="true" cost="30" towerViewID="201"/>)");
        SetTable("BoxConfig.xml", R"(<scene><l coinMinLevel="1" coinMaxLevel="1" cost="0"/>
            <l coinMinLevel="1" coinMaxLevel="1" cost="250"/><l coinMinLevel="1" coinMaxLevel="1" cost="500"/></scene>)");
        SetTable("TechConfig.xml", R"(<scene><l type="2" clip="1"/><l type="3" preTechItemLevelUpNum="1"/>
            <l type="4" preTechItemLevelUpNum="0"/></scene>)");
        DataCenter* tables = DataCenter::GetInstance();
        ReloadTables();
        // ASSERT_TRUE leaves this method at the first table that fails to load, and tower 101 then
        // stays locked too.
        ASSERT_TRUE(tables->LoadTowerViewConfig(true));
        ASSERT_TRUE(tables->LoadTowerConfig(true));
        ASSERT_TRUE(tables->LoadBoxConfig(true));
        ASSERT_TRUE(tables->LoadTechConfig(true));
        // 201 is left locked on purpose, so that a test can watch it open up when 101 is built.
        SaveDataCenter::GetInstance()->UnlockTower(101);
    }

    // Lets one frame pass before handing out the window. The result is null when the window of
    // that type is not a FuncWnd, because Window uses a dynamic_cast.
    FuncWnd* Open() {
        UIManager::GetInstance()->ShowWndByType(WND_FUNC);
        step(1);
        return Window<FuncWnd>(WND_FUNC);
    }
    // Uses the window without a null check, so Open has to come first.
    BuildPart* Build() {
        return static_cast<BuildPart*>(Window<FuncWnd>(WND_FUNC)->GetPart(FUNC_PART_BUILD));
    }
    TechPart* Tech() { return static_cast<TechPart*>(Window<FuncWnd>(WND_FUNC)->GetPart(FUNC_PART_TECH)); }
    // Writes the balance straight into the record, so the money counted as earned in this run does
    // not move with it.
    void Money(int64_t money) { Record()->m_llMoney = money; }
};

TEST_F(FuncWndTest, OpensOnTheBuildTabWithBaseFiveAndHidesTheFieldUntilItCloses) {
    FuncWnd* wnd = Open();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(wnd->IsPartVisible(FUNC_PART_BUILD));
    EXPECT_TRUE(wnd->IsPartVisible(FUNC_PART_TOP));
    EXPECT_FALSE(wnd->IsPartVisible(FUNC_PART_TECH));
    EXPECT_FALSE(wnd->IsPartVisible(7));
    EXPECT_EQ(Build()->GetGridPart()->GetCurSelectCellBaseID(), 5);
    EXPECT_TRUE(wnd->IsBuildPartSubPartVisible(BUILD_SUB_UNLOCK_BASE));
    EXPECT_EQ(Build()->GetGridPart()->GetCells().size(), 6u);
    for (auto& entry : scene->GetAllBase()) EXPECT_FALSE(entry.second->isVisible());
    wnd->SelectCentralPart(FUNC_PART_TECH);
    // Calls the hide hook directly while the technology tab is open. The bases must be back at
    // once, and the Open below must not return to that tab.
    wnd->OnHide();
    for (auto& entry : scene->GetAllBase()) EXPECT_TRUE(entry.second->isVisible());
    Open();
    EXPECT_TRUE(wnd->IsPartVisible(FUNC_PART_BUILD));  // whatever tab was open before
}

TEST_F(FuncWndTest, BackClosesIntoTheHudAndIsAlwaysTaken) {
    FuncWnd* wnd = Open();
    // The HUD is hidden first, so finding it visible at the end shows that closing the window
    // brought it back.
    UIManager::GetInstance()->HideWndByType(WND_BATTLE);
    EXPECT_TRUE(wnd->OnReturnKey());
    step(20);
    EXPECT_FALSE(wnd->isVisible());
    EXPECT_TRUE(Window<BattleWnd>(WND_BATTLE)->isVisible());
}

TEST_F(FuncWndTest, BuyingABaseCostsThePriceOfTheBasesOwnedSoFar) {
    Open();
    UnlockBasePart* unlock = Build()->GetUnlockBasePart();
    // No base is owned yet, so the first price, 10, applies and 9 is one coin short.
    Money(9);
    Tap(Widget(WND_FUNC, "UnlockBtn"));
    EXPECT_FALSE(SaveDataCenter::GetInstance()->IsBaseUnlock(5));
    // 110 is the sum of the first two prices: 10 for base 5 leaves 100, exactly what the next base
    // costs.
    Money(110);
    Tap(Widget(WND_FUNC, "UnlockBtn"));
    EXPECT_TRUE(SaveDataCenter::GetInstance()->IsBaseUnlock(5));
    EXPECT_EQ(Record()->m_llMoney, 100);
    EXPECT_TRUE(Build()->IsPartVisible(BUILD_SUB_BUILD_TOWER));
    // The next one, whichever it is, costs the second price.
    Build()->GetGridPart()->SelectCell(2);
    EXPECT_EQ(unlock->GetCurBaseID(), 2);
    Tap(Widget(WND_FUNC, "UnlockBtn"));
    EXPECT_EQ(Record()->m_llMoney, 0);
}

TEST_F(FuncWndTest, BuildingPaysAndAnnouncesANewTowerOnceAndRefusesWhatItCannotAfford) {
    // Unlocked before the window opens, so the panel for base 5 starts on the tower list and not
    // on the purchase of the base.
    SaveDataCenter::GetInstance()->UnlockBase(5);
    Open();
    BuildTowerPart* list = Build()->GetBuildTowerPart();
    ASSERT_EQ(list->GetItems().size(), 2u);  // 101, and 201 locked as the last item
    EXPECT_EQ(list->GetCurItemIndex(), 0);
    // Both clicks below use this node, which works as long as the refused click leaves the list
    // items in place.
    engine::Node* button = list->GetItems()[0].buildBtn;
    Money(49);
    list->OnBuildTowerBtnClick(button);
    EXPECT_EQ(SaveDataCenter::GetInstance()->GetTowerInfoByBaseID(5), nullptr);
    // 60 - 50 leaves 10. The run's earned money must stay 0, since paying is not earning.
    Money(60);
    list->OnBuildTowerBtnClick(button);
    ASSERT_NE(SaveDataCenter::GetInstance()->GetTowerInfoByBaseID(5), nullptr);
    EXPECT_EQ(Record()->m_llMoney, 10);
    EXPECT_EQ(Record()->m_llRunMoneyEarned, 0);
    EXPECT_TRUE(SaveDataCenter::GetInstance()->IsTowerUnlocked(201));
    // The tower unlocked by this purchase, named by unlockTowerID of 101, waits here until its
    // card is shown; then the value goes back to 0.
    EXPECT_EQ(list->GetTowerToAnnounce(), 201);
    EXPECT_TRUE(Build()->IsPartVisible(BUILD_SUB_UPGRADE_TOWER));
    step(30);  // 0.4 s later the card shows
    EXPECT_EQ(list->GetTowerToAnnounce(), 0);
    EXPECT_TRUE(Window<PrizeTipsWnd>(WND_PRIZE_TIPS)->isVisible());
    EXPECT_TRUE(Window<PrizeTipsWnd>(WND_PRIZE_TIPS)->GetPart(PRIZE_TOWER_NEW)->isVisible());
    // During the tutorial's type-2 phase an affordable tower 101 is refused.
    SaveDataCenter::GetInstance()->UnlockBase(6);
    // Base 5 holds a tower by now, so the refusal is tried on another, empty base.
    Build()->ShowCellDetailPart(6);
    list->OnMsg("StartCanOnlyBuildLanHua", 0, 0);
    // Far more than the 50 needed, so the refusal cannot come from the price.
    Money(1000);
    list->OnBuildTowerBtnClick(list->GetItems()[list->GetItemByTowerID(101)].buildBtn);
    EXPECT_EQ(SaveDataCenter::GetInstance()->GetTowerInfoByBaseID(6), nullptr);
}

TEST_F(FuncWndTest, UpgradesKeepTheSettingsAndTheLastLevelTakesNoMoney) {
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    saves->UnlockBase(5);
    sTowerSaveInfo::sWordParam word{2};
    // The delays differ from zero, so an upgrade that dropped them would be noticed.
    saves->SetTowerInfo(5, 102, engine::Vec2(1, 2), 0.5f, 1.5f, &word);
    Open();
    ASSERT_TRUE(Build()->IsPartVisible(BUILD_SUB_UPGRADE_TOWER));
    // An upgrade costs the price of the level it leads to: 128 for 103, not the 80 of 102. The
    // balance ends at exactly 0.
    Money(128);
    Tap(Widget(WND_FUNC, "UpgradeTowerBtn"));
    const sTowerSaveInfo* placed = saves->GetTowerInfoByBaseID(5);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->m_nTowerID, 103);
    EXPECT_FLOAT_EQ(placed->m_fStartDelay, 0.5f);
    EXPECT_FLOAT_EQ(placed->m_fEndDelay, 1.5f);
    EXPECT_EQ(Record()->m_llMoney, 0);
    // 103 has no nextLevel, so the tap may change neither the tower nor the balance, however much
    // money there is.
    Money(1000);
    Tap(Widget(WND_FUNC, "UpgradeTowerBtn"));
    EXPECT_EQ(saves->GetTowerInfoByBaseID(5)->m_nTowerID, 103);
    EXPECT_EQ(Record()->m_llMoney, 1000);
}

TEST_F(FuncWndTest, MessagesAreRoutedByName) {
    FuncWnd* wnd = Open();
    // The window acts on these two names itself: the first brings up the technology tab, the
    // second leaves neither of the two tabs showing.
    wnd->OnMsg("upgradeSceneSuc", 0, 0);
    EXPECT_TRUE(wnd->IsPartVisible(FUNC_PART_TECH));
    wnd->OnMsg("changeToBoss", 0, 0);
    EXPECT_FALSE(wnd->IsPartVisible(FUNC_PART_TECH));
    EXPECT_FALSE(wnd->IsPartVisible(FUNC_PART_BUILD));
    // Any other name reaches every panel: "reset" empties the grid.
    wnd->OnMsg("reset", 0, 0);
    EXPECT_TRUE(Build()->GetGridPart()->GetCells().empty());
}

TEST_F(FuncWndTest, TechnologyListsUpToTheSecondClosedLineAndAnExactPriceLeavesNothing) {
    FuncWnd* wnd = Open();
    wnd->SelectCentralPart(FUNC_PART_TECH);
    // Box open; click power closed (it needs a box level); the third line is open again: all three listed.
    ASSERT_EQ(Tech()->GetItems().size(), 3u);
    // This line asks for one box level and the box is at 0, so it is listed but has no button to
    // press.
    EXPECT_FALSE(Tech()->GetItems()[1].upgradeBtn->isVisible());
    Money(250);
    // A figure other than zero, so that a purchase which touched it would show. The 250 above is
    // exactly the cost of box level 1, and a balance equal to the price has to be enough.
    Record()->m_llRunMoneyEarned = 7;
    Tech()->OnItemUpgradeBtnClick(Tech()->GetItems()[0].upgradeBtn);
    EXPECT_EQ(Record()->m_nBoxLevel, 1);
    EXPECT_EQ(Record()->m_llMoney, 0);
    EXPECT_EQ(Record()->m_llRunMoneyEarned, 7);
    EXPECT_TRUE(Tech()->GetItems()[1].upgradeBtn->isVisible());  // now open
    Tech()->OnItemUpgradeBtnClick(Tech()->GetItems()[0].upgradeBtn);
    EXPECT_EQ(Record()->m_nBoxLevel, 1);  // 500 not at hand
    EXPECT_EQ(Tech()->GetResetItem().item, nullptr);
}

TEST_F(FuncWndTest, TheResetItemComesAtSceneThreeAndIsReplacedByItsOwnIndex) {
    Record()->m_nSceneLevel = 3;
    Record()->m_llRunMoneyEarned = 200000000000LL;
    SetTable("ResetConfig.xml", R"(<r moneyNum="150000000000" addMoneyPer="0.1" prizePoint="50"/>)");
    ASSERT_TRUE(DataCenter::GetInstance()->LoadResetConfig(true));
    FuncWnd* wnd = Open();
    wnd->SelectCentralPart(FUNC_PART_TECH);
    step(1);
    engine::Node* first = Tech()->GetResetItem().item;
    ASSERT_NE(first, nullptr);
    // The left figure stops at the required amount: 200 billion earned is still shown as 150
    // billion.
    EXPECT_EQ(TextOf(first, "needGold"), GetMoneyString(150000000000LL) + "/150B");
    size_t count = Tech()->GetListView()->getItems().size();
    // A refresh must replace the reset item, not add a second one, and keep it at the end of the
    // list.
    Tech()->OnUpdateContent();
    EXPECT_EQ(Tech()->GetListView()->getItems().size(), count);
    EXPECT_EQ(Tech()->GetListView()->getItems().back(), Tech()->GetResetItem().item);
    // One coin below the requirement, so the click must not bring up the question.
    Record()->m_llRunMoneyEarned = 149999999999LL;
    Tech()->OnResetBtnClick(nullptr);
    EXPECT_FALSE(UIManager::GetInstance()->IsWndVisible(WND_CONFIRM));
}

TEST_F(FuncWndTest, ThePrizeCardIgnoresEarlyTapsAndShowsPointsShort) {
    UIManager::GetInstance()->ShowWndByType(WND_PRIZE_TIPS);
    auto* card = Window<PrizeTipsWnd>(WND_PRIZE_TIPS);
    ASSERT_NE(card, nullptr);
    sPrizeTipsInfo points;
    points.m_nPrizeType = PRIZE_POINT;
    points.m_llNum = 1500;
    card->OnMsg("", &points);
    EXPECT_EQ(TextOf(card->GetPart(PRIZE_POINT), "num"), GetMoneyString(1500));
    // Makes sure the short form is in use at all; with plain digits the check above would pass and
    // prove nothing about it.
    EXPECT_NE(GetMoneyString(1500), "1500");
    card->OnGreyBgClick();
    EXPECT_TRUE(card->isVisible());  // locked for 0.5 s
    step(33);
    card->OnGreyBgClick();
    // The accepted tap shows in the lock, which has just been set to kHideLock.
    EXPECT_FLOAT_EQ(card->GetCloseLock(), PrizeTipsWnd::kHideLock);
}

TEST_F(FuncWndTest, AFingerAtAnEdgeScrollsTheWorldAndTheFirstOneWins) {
    Open();
    engine::Node* world = scene->GetLayer(SCENE_LAYER_WORLD);
    struct Case {
        std::vector<float> fingers;
        int direction;  // 1 the world moves right, -1 left, 0 it stays
    };
    // The left zone includes x = 80 and the right one begins above 400, so 81 and 400 lie in the
    // still middle. The last two rows have a finger in both zones: {30, 450} moves the world right
    // because 30 touched first, {450, 30} moves it left.
    const Case cases[] = {{{80}, 1}, {{81}, 0}, {{400}, 0}, {{400.5f}, -1}, {{30, 450}, 1}, {{450, 30}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fingers.front());
        // The row before has moved the world and started a snap, so the position is set anew.
        world->setPositionX(-100);
        std::list<engine::Touch> touches;  // touches stay where they are made
        for (size_t i = 0; i < c.fingers.size(); ++i)
            touches.emplace_back(static_cast<int>(i) + 1, engine::Vec2(c.fingers[i], 500));
        // One call per finger gives the touches a definite order, which decides the winner.
        for (engine::Touch& touch : touches) Build()->OnTouchesBegan({&touch});
        Build()->update(kDt);
        EXPECT_FLOAT_EQ(world->getPositionX(), -100 + c.direction * BuildPart::kEdgeScrollSpeed * kDt);
        std::vector<engine::Touch*> ended;
        for (engine::Touch& touch : touches) ended.push_back(&touch);
        Build()->OnTouchesEnded(ended);
        EXPECT_TRUE(Build()->IsSnapping());  // the last finger up starts a snap
    }
}

TEST_F(FuncWndTest, SellingAsksAndPaysTheWholeChainOnlyOnYes) {
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    saves->UnlockBase(5);
    saves->SetTowerInfo(5, 102, engine::Vec2::ZERO, 0, 0, nullptr);
    Open();
    Money(0);
    UpgradeTowerPart* upgrade = Build()->GetUpgradeTowerPart();
    // The declined sale comes first, because the accepted one removes the tower and leaves nothing
    // to sell. After No the tower and the balance of 0 are unchanged.
    for (bool yes : {false, true}) {
        upgrade->OnSellTowerBtnClick(nullptr);
        auto* box = UIManager::GetInstance()->GetWndByType(WND_CONFIRM);
        ASSERT_NE(box, nullptr);
        step(30);  // past the box's input lock
        Tap(WndBase::FindWidget(box->GetRoot(), yes ? "ConfirmBtn" : "CancelBtn"));
        // The answer arrives once the box has closed, so the result is read some frames later.
        step(30);
        EXPECT_EQ(saves->GetTowerInfoByBaseID(5) == nullptr, yes);
        EXPECT_EQ(Record()->m_llMoney, yes ? DataCenter::GetInstance()->GetTowerSellAccMoney(102, 5) : 0);
    }
    EXPECT_TRUE(Build()->IsPartVisible(BUILD_SUB_BUILD_TOWER));
}

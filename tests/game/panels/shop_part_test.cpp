/*
 * Drives the shop tab inside a real function window and checks its weighted draw, the paid roll,
 * the grants, the carousel and the purchase question. LoadTables puts small tables in place, Open
 * brings the tab to the front, and the tests then press widgets or call the part directly and read
 * the outcome from the player's record and the save data. Those singletons and the loaded tables
 * are shared by all steps of a test, so a changed table or counter affects what follows.
 * Animations are moved on by running frames with step.
 */
#include "panels/shop_part.h"

#include <set>

#include "common/tools.h"
#include "data/shop_config.h"
#include "engine/platform/random_helper.h"
#include "engine/ui/list_view.h"
#include "online/iap_manager.h"
#include "panels/func_wnd.h"
#include "panels_test_support.h"

// The shop tab in the shipped function window over six items: towers 101 (item 0) and 201 (item 1), both
// stocked kinds, two coin packs (1000 or 60 x the best income; 5000 or 600 x), a pack of 50 tickets and an
// item of no kind. One roll group: coins 10, locked towers 20, open towers 30, tickets 40.
class ShopPartTest : public PanelsTest {
protected:
    // The base class's tables come first and are then replaced where this test needs its own.
    // Loading goes from what is referred to towards what refers to it: tower rows name views 101
    // and 201, and shop items 0 and 1 name towers 101 and 201 as the first number of their param.
    void LoadTables() override {
        PanelsTest::LoadTables();
        SetFile("Config/StringResConfig-Eng.xml",
                R"(<root><S id="misc_CoinNum" value="%d/%d"/><S id="coins" value="%s coins"/>
            <S id="buy" value="Buy %d tickets?"/></root>)");
        ASSERT_TRUE(DataCenter::GetInstance()->LoadStringResConfig(true));
        SetTable("TowerViewConfig.xml",
                 R"(<view id="101" type="1" res="none"/><view id="201" type="1" res="none"/>)");
        SetTable("TowerConfig.xml",
                 R"(<tower id="101" type="1" first="true" numType="true" cost="50" towerViewID="101"/>
            <tower id="201" type="2" first="true" numType="true" cost="30" towerViewID="201"/>)");
        // Item 5 has a weight of its own but a kind that no group weight covers. It still takes a
        // place in the carousel, where the arrow test uses it as the last item.
        SetTable("ShopConfig.xml",
                 R"(<Group unlockTowerPer="30" lockTowerPer="20" moneyPer="10" pointPer="40"/>
            <Item id="0" type="0" lockRandRate="1" unlockRandRate="5" returnTicketNum="10" feeId="f0" param="101,0,I0"/>
            <Item id="1" type="0" lockRandRate="2" unlockRandRate="6" returnTicketNum="10" feeId="f1" param="201,0,I1"/>
            <Item id="2" type="1" lockRandRate="3" feeId="f2" param="1000,60,I2" desc="coins"/>
            <Item id="3" type="1" lockRandRate="4" feeId="f3" param="5000,600,I3" desc="coins"/>
            <Item id="4" type="2" lockRandRate="5" feeId="f4" param="50,0,I4" confirmDesc="buy"/>
            <Item id="5" type="3" lockRandRate="6" feeId="f5"/>)");
        DataCenter* tables = DataCenter::GetInstance();
        ASSERT_TRUE(tables->LoadTowerViewConfig(true));
        ASSERT_TRUE(tables->LoadTowerConfig(true));
        ASSERT_TRUE(tables->LoadShopConfig(true));
    }

    // One frame runs between showing the window and selecting the tab. A test that wants the tab
    // built over another ShopConfig.xml has to load that table before calling this, as the empty
    // shop test does.
    ShopPart* Open() {
        UIManager::GetInstance()->ShowWndByType(WND_FUNC);
        step(1);
        auto* wnd = Window<FuncWnd>(WND_FUNC);
        wnd->SelectCentralPart(FUNC_PART_SHOP);
        return Shop();
    }
    // The function window must have been shown before this is called. The cast is unchecked, so it
    // holds only while the part at FUNC_PART_SHOP is a ShopPart.
    static ShopPart* Shop() {
        return static_cast<ShopPart*>(Window<FuncWnd>(WND_FUNC)->GetPart(FUNC_PART_SHOP));
    }
    static float InnerX(ShopPart* shop) { return shop->GetListView()->getInnerContainerPosition().x; }
    // Shifts the list's content by dx in a single call, with no frame in between, so the tilt test
    // can treat dx as the size of one move.
    static void MoveInner(ShopPart* shop, float dx) {
        engine::ui::ListView* list = shop->GetListView();
        list->setInnerContainerPosition(list->getInnerContainerPosition() + engine::Vec2(dx, 0));
    }
    // Returns -1 when there is no centre item, so a comparison with an expected id fails with a
    // readable value instead of reading through null.
    static int CentreID(ShopPart* shop) {
        const ShopPart::sShopItem* centre = shop->GetCenterShopItem();
        return centre ? centre->id : -1;
    }
    // Both stocked towers unlocked and at their cap.
    static void CapTowers() {
        SaveDataCenter* saves = SaveDataCenter::GetInstance();
        for (int tower : {101, 201}) saves->UnlockTower(tower);
        // The stock is counted by tower type and not by tower id: in TowerConfig.xml type 1 is
        // tower 101 and type 2 is tower 201.
        for (int type : {1, 2}) saves->AddNumTowerNumByType(type, 18);
    }
};

// PickByWeight gives the index of the first weight at which the running sum reaches the draw, or
// -1 if the whole sum falls short. With {5, 5}, a draw of 6 is past the first sum of 5 and within
// the second of 10, so it gives 1, while 11 is past both. An empty list gives -1 even for 0,
// having no first entry.
TEST_F(ShopPartTest, TheWeightWalkTakesTheFirstWeightThatCoversTheDraw) {
    struct Case {
        std::vector<int> weights;
        int c;
        int picked;
    } cases[] = {
        {{0, 5}, 0, 0},  // c = 0 takes the first even with no weight
        {{5, 5}, 5, 0},  // on the boundary: still the first
        {{5, 5}, 6, 1}, {{5, 5}, 10, 1}, {{5, 5}, 11, -1}, {{}, 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(ShopPart::PickByWeight(c.weights, c.c), c.picked) << c.c;
}

// The ids from 400 draws are gathered in a set that must equal the expected one. This catches an
// item that should not come up as well as one that should but does not.
TEST_F(ShopPartTest, TheDrawTakesOnlyCategoriesWithItems) {
    struct Case {
        const char* what;
        bool capped;
        int pointPer;
        std::set<int> drawn;
    } cases[] = {
        {"towers locked", false, 40, {0, 1, 2, 3, 4}},
        {"towers capped", true, 40, {2, 3, 4}},
        {"towers capped, tickets without weight", true, 0, {2, 3}},
    };
    for (const Case& c : cases) {
        // Nothing in the test takes the cap back, so the uncapped case has to come first. The
        // third case caps again towers that are already full.
        if (c.capped) CapTowers();  // the cases run in this order
        // The group's ticket weight comes from the case. With 0 there, item 4 must not be drawn
        // although it keeps its own weight of 5.
        SetTable("ShopConfig.xml",
                 R"(<Group unlockTowerPer="30" lockTowerPer="20" moneyPer="10" pointPer=")" +
                     std::to_string(c.pointPer) + R"("/>
            <Item id="0" type="0" lockRandRate="1" unlockRandRate="5" param="101"/>
            <Item id="1" type="0" lockRandRate="2" unlockRandRate="6" param="201"/>
            <Item id="2" type="1" lockRandRate="3" param="1000"/><Item id="3" type="1" lockRandRate="4" param="5000"/>
            <Item id="4" type="2" lockRandRate="5" param="50"/><Item id="5" type="3" lockRandRate="6"/>)");
        ASSERT_TRUE(DataCenter::GetInstance()->LoadShopConfig(true));
        // Seeding inside the loop starts each case on the same random sequence, so its result does
        // not depend on how many draws the case before it made.
        engine::RandomHelper::seed(7);
        std::set<int> drawn;
        for (int i = 0; i < 400; ++i) drawn.insert(ShopPart::DrawRollItem());
        EXPECT_EQ(drawn, c.drawn) << c.what;
    }
}

// Two presses must leave the record alone: one with 99 tickets, one short of the price, and one
// with enough tickets but no group to draw from. The second shows that the tickets may be taken
// only once a draw has succeeded.
TEST_F(ShopPartTest, WithoutAHundredTicketsOrAGroupToDrawFromTheRollSpendsNothing) {
    ShopPart* shop = Open();
    Record()->m_nTicket = 99;
    Tap(Widget(WND_FUNC, "RollBtn"));
    EXPECT_EQ(Record()->m_nTicket, 99);
    EXPECT_FALSE(shop->IsRolling());
    // A table without roll groups draws nothing.
    SetTable("ShopConfig.xml", R"(<Item id="0" type="1" lockRandRate="3" param="1000"/>)");
    // The window stays open over this reload, so the draw has to follow the new table without the
    // tab being opened again. A draw that finds nothing leaves the rolled id at -1.
    ASSERT_TRUE(DataCenter::GetInstance()->LoadShopConfig(true));
    Record()->m_nTicket = 100;
    Tap(Widget(WND_FUNC, "RollBtn"));
    EXPECT_EQ(Record()->m_nTicket, 100);
    EXPECT_FALSE(shop->IsRolling());
    EXPECT_EQ(shop->GetRolledID(), -1);
}

TEST_F(ShopPartTest, TheRollSpinsThreeSecondsStopsOnTheDrawnItemAndGrantsItAfterATabSwitch) {
    ShopPart* shop = Open();
    // With both towers capped the draw is left with items 2, 3 and 4, whose goods are money or
    // tickets, so the record's two counters are enough to check the grant.
    CapTowers();
    Record()->m_nTicket = 100;
    Record()->m_llMoney = 0;
    engine::RandomHelper::seed(3);
    Tap(Widget(WND_FUNC, "RollBtn"));
    ASSERT_TRUE(shop->IsRolling());
    // The item is already settled at the press, before the spin. The carousel only has to come to
    // rest on it, which CentreID checks at the end.
    const int rolled = shop->GetRolledID();
    // This has to be an assertion that stops the test, because rolled is used below as an index
    // into an array of five.
    ASSERT_TRUE(rolled == 2 || rolled == 3 || rolled == 4) << rolled;
    EXPECT_EQ(Record()->m_nTicket, 0);
    EXPECT_TRUE(Widget(WND_FUNC, "TouchMask")->isVisible());
    // The roll has to run to its end and pay out although its tab is no longer the selected one.
    Window<FuncWnd>(WND_FUNC)->SelectCentralPart(FUNC_PART_BUILD);
    Window<FuncWnd>(WND_FUNC)->OnReturnKey();  // the window stays while the roll spins
    // Stops two frames short of the full spin, where it must still be rolling. The three frames
    // after that go one past the end, so the check does not hang on the exact last frame.
    step(static_cast<int>(ShopPart::kRollSeconds / kDt) - 2);
    EXPECT_TRUE(shop->IsRolling());
    EXPECT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_FUNC));
    step(3);
    EXPECT_FALSE(shop->IsRolling());
    EXPECT_FALSE(Widget(WND_FUNC, "TouchMask")->isVisible());
    EXPECT_EQ(CentreID(shop), rolled);
    EXPECT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_PRIZE_TIPS));
    // Indexed by item id. The zeros for 0 and 1 only fill the places of the towers, and item 4
    // pays tickets. The packs pay their plain amounts, as the income share does not exceed them
    // here.
    const int64_t money[] = {0, 0, 1000, 5000, 0};
    EXPECT_EQ(Record()->m_llMoney, money[rolled]);
    EXPECT_EQ(Record()->m_nTicket, rolled == 4 ? 50 : 0);
}

TEST_F(ShopPartTest, EachKindGrantsItsGoodsAndItsCard) {
    ShopPart* shop = Open();
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    ASSERT_TRUE(saves->IsTowerUnlocked(101));  // a new player's first tower
    ASSERT_FALSE(saves->IsTowerUnlocked(201));
    Record()->m_llMaxDps = 100;
    // No frame runs between here and the grants, so the packs' values are brought up to the new
    // income by hand. Item 2 then stands at 60 x 100 = 6000 instead of 1000.
    shop->OnUpdateCoinContext();
    // The columns are running totals after each grant and not single gains, so the rows depend on
    // their order: item 3 adds 60000 to the 6000 of item 2 and gives 66000. Item 1 returns no
    // tickets because tower 201 is still locked at that point, while item 0 returns its 10 for the
    // open tower 101.
    struct Case {
        int id;
        int64_t money, runMoney;
        int tickets;
        bool unlocked201;
        int stock1, stock2;
    } cases[] = {
        {1, 0, 0, 0, true, 0, 1},           // a locked tower: unlocked, new, one in stock
        {0, 0, 0, 10, true, 1, 1},          // an open tower: one more and its tickets back
        {2, 6000, 6000, 10, true, 1, 1},    // 60 x 100 over 1000
        {3, 66000, 66000, 10, true, 1, 1},  // 600 x 100 over 5000
        {4, 66000, 66000, 60, true, 1, 1},
    };
    Record()->m_llMoney = Record()->m_llRunMoneyEarned = 0;
    Record()->m_nTicket = 0;
    for (const Case& c : cases) {
        // Hiding the prize card first makes the visibility check at the end prove that this very
        // grant opened it.
        UIManager::GetInstance()->HideWndByType(WND_PRIZE_TIPS);
        shop->GiveItemPrice(DataCenter::GetInstance()->GetShopItemInfo(c.id), shop->GetShopItemByID(c.id));
        EXPECT_EQ(Record()->m_llMoney, c.money) << c.id;
        EXPECT_EQ(Record()->m_llRunMoneyEarned, c.runMoney) << c.id;
        EXPECT_EQ(Record()->m_nTicket, c.tickets) << c.id;
        EXPECT_EQ(saves->IsTowerUnlocked(201), c.unlocked201) << c.id;
        EXPECT_EQ(saves->GetNumTowerMaxNumByType(1), c.stock1) << c.id;
        EXPECT_EQ(saves->GetNumTowerMaxNumByType(2), c.stock2) << c.id;
        EXPECT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_PRIZE_TIPS)) << c.id;
    }
}

TEST_F(ShopPartTest, TheArrowsWrapFromTheFirstItemToTheLastAndBack) {
    ShopPart* shop = Open();
    struct Case {
        const char* arrow;
        int from, to;
    } cases[] = {{"leftClick", 0, 5}, {"rightClick", 5, 0}, {"rightClick", 0, 1}, {"leftClick", 1, 0}};
    // The rows form a chain in which each starts at the item where the one before ended, so the
    // first needs item 0 put in the centre.
    shop->JumpShopItemCenter(0);
    for (const Case& c : cases) {
        ASSERT_EQ(CentreID(shop), c.from) << c.arrow;
        Tap(Widget(WND_FUNC, c.arrow));
        EXPECT_TRUE(shop->IsCentring()) << c.arrow;
        // The limit of 240 frames makes a centring that does not end fail on the next check
        // instead of hanging the test.
        for (int i = 0; i < 240 && shop->IsCentring(); ++i) step(1);
        EXPECT_EQ(CentreID(shop), c.to) << c.arrow;
        // The carousel keeps items on both sides of the centre.
        const float x = InnerX(shop);
        // A container offset below -200 means more than 200 units of content lie to the left of
        // the list's edge. The next line looks at the container's right end, which is the offset
        // plus its width.
        EXPECT_LT(x, -200.0f) << c.arrow;
        EXPECT_GT(x + shop->GetListView()->getInnerContainerSize().width - 300, 200.0f) << c.arrow;
    }
}

TEST_F(ShopPartTest, AFastDragTiltsTheItemsAtMostTwentyDegreesAndTheTiltDiesAway) {
    ShopPart* shop = Open();
    engine::Node* pivot = shop->GetItems().front().pivotLayer;
    step(100);  // the jump to the centre on show tilts too
    MoveInner(shop, 5);
    EXPECT_EQ(shop->GetTilt(), 0.0f);  // a slow move does not tilt
    MoveInner(shop, 15);
    // Above the threshold the tilt takes the size of the move, so 15 units give 15 degrees. The
    // move of -40 that follows is held at -20, keeping its direction.
    EXPECT_FLOAT_EQ(shop->GetTilt(), 15.0f);
    MoveInner(shop, -40);
    EXPECT_FLOAT_EQ(shop->GetTilt(), -20.0f);
    EXPECT_FLOAT_EQ(pivot->getRotation(), -20.0f);
    step(1);
    // Each frame without a move divides the tilt by kTiltDecay.
    EXPECT_FLOAT_EQ(shop->GetTilt(), -20.0f / ShopPart::kTiltDecay);
    step(100);
    // Exactly zero is asked for, of the tilt and of the item's rotation, so the shrinking tilt
    // must not leave a small remainder behind.
    EXPECT_EQ(shop->GetTilt(), 0.0f);
    EXPECT_EQ(pivot->getRotation(), 0.0f);
}

TEST_F(ShopPartTest, CoinPacksShowTheLargerOfTheirAmountAndTheIncomeShare) {
    ShopPart* shop = Open();
    // An income of 10 separates the two packs: 60 x 10 = 600 stays under 1000, while 600 x 10 =
    // 6000 already beats 5000. At 100 the share wins in both.
    for (int64_t dps : {0, 10, 100}) {
        Record()->m_llMaxDps = dps;
        // One frame is enough for the tab to bring the packs' values up to the changed income.
        step(1);
        EXPECT_EQ(shop->GetShopItemByID(2)->coinValue, std::max<int64_t>(1000, 60 * dps)) << dps;
        EXPECT_EQ(shop->GetShopItemByID(3)->coinValue, std::max<int64_t>(5000, 600 * dps)) << dps;
    }
    EXPECT_EQ(TextOf(shop->GetShopItemByID(3)->item, "moneyText"), GetMoneyString(60000) + " coins");
}

TEST_F(ShopPartTest, BuyingAsksThenPaysThroughTheStoreAndACappedTowerAsksNothing) {
    ShopPart* shop = Open();
    shop->OnItemBtnClick(shop->GetShopItemByID(4)->buyBtn);
    EXPECT_EQ(ShownTip(), "Buy 50 tickets?");
    Yes();
    // The store has not started: the payment is refused at once.
    EXPECT_FALSE(UIManager::GetInstance()->IsWndVisible(WND_WAIT));
    // The refusal's tip is taken here, before the next click. If it were still up, the check for
    // an empty tip below could not tell whether the capped tower asked something.
    EXPECT_EQ(TakeTip(), "Tips_PayFail");
    CapTowers();
    shop->OnItemBtnClick(shop->GetShopItemByID(0)->touchArea);
    EXPECT_EQ(ShownTip(), "");
    // The tower state was changed behind the tab's back, so the tag of an owned tower is refreshed
    // by hand before it is read.
    shop->OnUpdateTowerContext();
    EXPECT_TRUE(shop->GetShopItemByID(0)->ownTag->isVisible());
}

TEST_F(ShopPartTest, AnEmptyShopHasNoCentreAndItsArrowsDoNothing) {
    // The group row stays, with weight for each category, but there are no items. The roll must
    // therefore refuse for want of items and not for want of a group, and keep the 100 tickets.
    SetTable("ShopConfig.xml",
             R"(<Group unlockTowerPer="30" lockTowerPer="20" moneyPer="10" pointPer="40"/>)");
    ASSERT_TRUE(DataCenter::GetInstance()->LoadShopConfig(true));
    ShopPart* shop = Open();
    EXPECT_EQ(shop->GetCenterShopItem(), nullptr);
    for (const char* arrow : {"leftClick", "rightClick"}) {
        Tap(Widget(WND_FUNC, arrow));
        EXPECT_FALSE(shop->IsCentring()) << arrow;
    }
    Record()->m_nTicket = 100;
    Tap(Widget(WND_FUNC, "RollBtn"));
    EXPECT_EQ(Record()->m_nTicket, 100);
}

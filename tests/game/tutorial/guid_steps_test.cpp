// The 21 tutorial steps: how each ends on a real change of the game, what starts next and when, and the
// guidance of the steps that count, follow animals, point at buttons and build with company.

#include <functional>

#include "data/data_center.h"
#include "data/save_data_center.h"
#include "data/scene_config.h"
#include "online/energy_manager.h"
#include "online/social_wnd.h"
#include "panels/build_part.h"
#include "tutorial/guid_step_info.h"
#include "tutorial_test_support.h"
#include "world/base.h"

namespace {

using engine::Vec2;

class GuidStepsTest : public TutorialTest {
protected:
    static SaveDataCenter* Save() { return SaveDataCenter::GetInstance(); }

    // The next free unlocked base of the scene, unlocking one when none is free.
    int FreeBase() {
        for (const auto& [id, base] : m_pScene->GetAllBase())
            if (base->IsUnLock() && !base->GetTower()) return id;
        for (const auto& [id, base] : m_pScene->GetAllBase()) {
            if (base->IsUnLock()) continue;
            Save()->UnlockBase(base->GetInfo()->id);
            return id;
        }
        return 0;
    }

    // A tower placed on a free base, as building it does.
    void Build(int towerID) {
        int thing = FreeBase();
        auto* base = dynamic_cast<Base*>(m_pScene->GetThing(thing));
        ASSERT_NE(base, nullptr);
        Save()->SetTowerInfo(base->GetInfo()->id, towerID, Vec2::ZERO, 0, 0, nullptr);
        engine::testing::step();
    }

    // The one coin on the field is followed, then caught.
    void CatchFollowed(int level) {
        ClearField();
        Coin* coin = AddCoin(Vec2(400, 600), level);
        engine::testing::step();
        Swipe(coin);
    }

    // Frames until the stored step leaves the given one; false after 10 s.
    bool StepUntilPast(int step) {
        return engine::testing::stepUntil([step] { return GuidManager::GetGuidStep() != step; }, 600);
    }
};

// Every step's end: the change that ends it, the step stored next and how long until that one shows.
TEST_F(GuidStepsTest, EveryStepEndsOnItsChangeAndStartsTheNextAfterItsDelay) {
    struct Case {
        int step;
        std::function<void()> change;
    };
    auto money = [](int64_t target) {
        return [target] { Save()->AddMoney(target - Save()->GetMoney(), true); };
    };
    auto steal = [] { GuidManager::GetInstance()->StealGoldOver(); };
    const Case cases[] = {
        {100,
         [this] {
             TapBox(5);
             CatchCoins(10);
             CatchFollowed(1);
         }},
        {200,
         [this] {
             CatchCoins(10);
             CatchFollowed(1);
         }},
        {300, money(60)},
        {400, [this] { Build(101); }},
        {500,
         [this] {
             Coin* coin = AddCoin(Vec2(200, 700));
             for (int n = 0; n < 3; ++n) coin->OnHurt(1);
         }},
        {600, money(80)},
        {700, [this] { Build(102); }},
        {800, money(100)},
        {900, [this] { CatchFollowed(2); }},
        {1000, [] { Save()->UnlockBase(2); }},
        {1100, [this] { Build(201); }},
        {1200, money(250)},
        {1300, [] { Save()->AddBoxLevel(); }},
        {1400, [this] { CatchFollowed(2); }},
        {1500, steal},
        {1600, [] { Save()->AddClickLevel(); }},
        {1700, [] { Save()->AddMaxSceneCoinNumLevel(); }},
        {1800, [this] { CatchFollowed(3); }},
        {1900, steal},
        {2000, [this] { Build(202); }},
        {2100, [this] { CatchFollowed(3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const sGuidStepInfo* info = FindGuidStep(c.step);
        FreshWorld({1});
        StartAt(c.step);
        ASSERT_EQ(ShownPanel(), info->panel);
        engine::testing::stepSeconds(0.5f);
        EXPECT_EQ(GuidManager::GetGuidStep(), c.step) << "nothing ends a step before its change";
        c.change();
        ASSERT_TRUE(StepUntilPast(c.step));
        EXPECT_EQ(GuidManager::GetGuidStep(), info->next);
        EXPECT_EQ(ShownPanel(), "");
        if (info->delay < 0) {
            engine::testing::stepSeconds(3);
            EXPECT_EQ(ShownPanel(), "") << "nothing follows the last step";
            continue;
        }
        engine::testing::stepSeconds(info->delay - 0.05f);
        EXPECT_EQ(ShownPanel(), "");
        engine::testing::stepSeconds(0.1f);
        EXPECT_EQ(ShownPanel(), FindGuidStep(info->next)->panel);
    }
}

TEST_F(GuidStepsTest, StepOneHundredWantsBothCountsThenWaitsForAnAnimalAndBurstsWhenItIsCaught) {
    StartAt(GUID_STEP_TOUCH_SCREEN_AND_COLLECT);
    TapBox(4);
    CatchCoins(10);
    EXPECT_EQ(Guide()->GetSubState(), 0) << "ten catches but four taps";
    EXPECT_NE(DescText(), Text("TouchScreenAndCollectAnimalDone"));
    TapBox(1);
    engine::testing::step();
    EXPECT_EQ(Guide()->GetSubState(), 1);
    EXPECT_EQ(DescText(), Text("TouchScreenAndCollectAnimalDone"));
    engine::testing::stepSeconds(1);
    EXPECT_EQ(Guide()->GetSubState(), 1) << "no coin to follow: it waits";

    Coin* followed = AddCoin(Vec2(400, 600));
    engine::testing::step();
    EXPECT_EQ(Guide()->GetSubState(), 2);
    EXPECT_NE(followed->getChildByTag(GuidManager::kBubbleTag), nullptr);
    const Vec2 last = followed->getPosition();
    followed->OnCatch();  // as a collector takes it
    engine::testing::step(2);
    EXPECT_EQ(GuidManager::GetGuidStep(), GUID_STEP_COLLECT_MORE_ANIMAL);
    int burst = 0;
    for (const auto& [id, coin] : m_pScene->GetAllCoin())
        burst += coin->GetCoinCurLevel() == 1 && coin->getPosition().distance(last + Vec2(0, 20)) < 60;
    EXPECT_EQ(burst, 15);
}

// Coins the finger rests on while they cannot be caught yet are not collected.
TEST_F(GuidStepsTest, AFingerOnBurstCoinsStillInTheirCatchDelayCountsNothing) {
    StartAt(GUID_STEP_COLLECT_MORE_ANIMAL);
    for (int n = 0; n < 10; ++n) AddCoin(Vec2(300, 600), 1, 1.0f);
    Vec2 finger = m_pScene->GetMainLayer()->convertToWorldSpace(Vec2(300, 600));
    engine::testing::touchBegin(4, finger.x, finger.y);
    engine::testing::stepSeconds(0.5f);
    EXPECT_EQ(m_pScene->GetCollectedCoinNum(), 0);
    EXPECT_EQ(Guide()->GetSubState(), 0);
    EXPECT_EQ(DescText(), Format("CollectMoreAnimal", 10));
    engine::testing::touchEnd(4, finger.x, finger.y);
}

TEST_F(GuidStepsTest, StepNineHundredFollowsOnlyALevelTwoAnimal) {
    StartAt(GUID_STEP_COLLECT_BAO_YA);
    AddCoin(Vec2(200, 600), 1);
    AddCoin(Vec2(250, 600), 3);
    engine::testing::stepSeconds(0.5f);
    EXPECT_EQ(Guide()->GetSubState(), 0);
    Coin* two = AddCoin(Vec2(300, 600), 2);
    engine::testing::step();
    EXPECT_EQ(Guide()->GetSubState(), 1);
    EXPECT_NE(two->getChildByTag(GuidManager::kBubbleTag), nullptr);
    two->removeFromParent();  // a level-2 coin leaving by any means
    engine::testing::step();
    EXPECT_EQ(GuidManager::GetGuidStep(), GUID_STEP_BUY_MORE_BASE);
}

// Step 1100 by the number E of free unlocked bases: none asks to sell, one to build tower 201, two or more
// give no build guidance.
TEST_F(GuidStepsTest, StepElevenHundredGuidesByTheNumberOfFreeBases) {
    struct Case {
        int freeBases;
        bool funcBtnPointer;
        int selects;
    };
    for (const Case& c : {Case{0, true, 1}, Case{1, false, 0}, Case{2, false, 0}}) {
        SCOPED_TRACE(c.freeBases);
        // Tower 101 on base 1 and the free bases after it.
        FreshWorld({1});
        for (int id = 2; id <= 1 + c.freeBases; ++id) Save()->UnlockBase(id);
        Save()->SetTowerInfo(1, 101, Vec2::ZERO, 0, 0, nullptr);
        StartAt(GUID_STEP_NEED_COMPANY);
        // The function window has been open once, so it is on the canvas and hears the tutorial.
        UIManager* windows = UIManager::GetInstance();
        windows->ShowWndByType(WND_FUNC);
        windows->HideWndByType(WND_FUNC);
        windows->HideWndByType(WND_BATTLE);
        engine::testing::step();
        RecordingFuncWnd::Messages().clear();
        windows->ShowWndByType(WND_BATTLE);
        engine::testing::stepSeconds(1.5f);
        ASSERT_EQ(ShownPanel(), "NeedCompany");
        engine::testing::stepSeconds(1);
        EXPECT_EQ(Guide()->GetPointer(0) != nullptr, c.funcBtnPointer);
        EXPECT_EQ(Sent("SelectBaseWithPlant"), c.selects);
        EXPECT_EQ(Guide()->GetPointer(1), nullptr);
        EXPECT_EQ(Guide()->GetPointer(2), nullptr);
        if (c.freeBases != 1) {
            EXPECT_GT(Sent("EndCanOnlyBuildLanHua"), 30) << "sent every frame";
        }
        EXPECT_EQ(Sent("StartCanOnlyBuildLanHua"), 0) << "the function window is closed";
        engine::testing::runEmptyScene();
        engine::testing::step(2);
    }
}

TEST_F(GuidStepsTest, StepFourHundredPointsAtTheFunctionButtonWithAHoleOnIt) {
    StartAt(GUID_STEP_BUILD_FIRST_TOWER);
    engine::testing::stepSeconds(1);
    engine::Node* pointer = Guide()->GetPointer(0);
    ASSERT_NE(pointer, nullptr);
    engine::Node* button = UIManager::GetInstance()->GetWidgetByName(WND_BATTLE, "FuncBtn");
    Vec2 place = button->getParent()->convertToWorldSpace(button->getPosition());
    EXPECT_NEAR(pointer->getParent()->convertToWorldSpace(pointer->getPosition()).x, place.x, 0.5f);
    EXPECT_NE(pointer->getChildByTag(GuidManager::kBubbleTag), nullptr) << "the talk on arrival";
    GuidMask* mask = Guide()->GetMask();
    EXPECT_TRUE(mask->IsShow());
    EXPECT_EQ(mask->GetPoint(), place);
    EXPECT_FLOAT_EQ(mask->GetSize(), 85);
    EXPECT_EQ(mask->m_nCurTarget, 1);

    UIManager::GetInstance()->HideWndByType(WND_BATTLE);
    engine::testing::step();
    EXPECT_EQ(Guide()->GetPointer(0), nullptr);
    EXPECT_FALSE(mask->IsShow());
    EXPECT_EQ(mask->m_nCurTarget, 0);
}

// The end of a step takes its fingers and bubbles away, on the panel and on the field.
TEST_F(GuidStepsTest, TheEndOfAStepRemovesItsFingersAndBubbles) {
    StartAt(GUID_STEP_TOUCH_SCREEN_AND_COLLECT);
    engine::testing::stepSeconds(1);
    Coin* coin = AddCoin(Vec2(300, 600));
    coin->SetSpeed(Vec2::ZERO, true);
    Guide()->GenerateDroppingCoinTalkBubble(coin);
    engine::Node* panel = Guide()->GetCurTips();
    ASSERT_NE(panel->getChildByTag(GuidManager::MARK_TAP), nullptr) << "the tap finger after the slide-in";
    ASSERT_NE(panel->getChildByTag(GuidManager::MARK_TOUCH), nullptr) << "the top animal's bubble";
    ASSERT_NE(coin->getChildByTag(GuidManager::kBubbleTag), nullptr);
    Guide()->EndGuid();
    for (int mark :
         {GuidManager::MARK_TAP, GuidManager::MARK_TOUCH, GuidManager::MARK_SWIPE, GuidManager::MARK_WAVE})
        EXPECT_EQ(panel->getChildByTag(mark), nullptr) << mark;
    EXPECT_EQ(coin->getChildByTag(GuidManager::kBubbleTag), nullptr);
}

TEST_F(GuidStepsTest, TheLastStepGrantsItsTicketsOnceWithTheirCard) {
    StartAt(GUID_STEP_COLLECT_BAO_ZHU2);
    const int tickets = Record()->m_nTicket;
    CatchFollowed(3);
    ASSERT_TRUE(StepUntilPast(GUID_STEP_COLLECT_BAO_ZHU2));
    EXPECT_EQ(GuidManager::GetGuidStep(), GUID_STEP_OVER);
    EXPECT_EQ(Record()->m_nTicket, tickets + 100);
    EXPECT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_PRIZE_TIPS));
    engine::testing::stepSeconds(3);
    EXPECT_EQ(Record()->m_nTicket, tickets + 100);
    EXPECT_NE(Guide(), nullptr) << "the layer lives on until its scene ends";
    Restart();
    EXPECT_EQ(Guide(), nullptr);
}

// 1500 and 1900 start with a unit of steal energy when the player has none.
TEST_F(GuidStepsTest, AVisitStepGivesAnEnergyUnitWhenNoneIsLeft) {
    for (int units : {0, 2}) {
        SCOPED_TRACE(units);
        Record()->m_nGuidStep = GUID_STEP_VISIT_FRIEND1;
        EnergyManager* energy = EnergyManager::GetInstance();
        energy->LoadSavedData();
        while (energy->GetCurEnergyUnitNum() > units) energy->UseEnergy(1);
        const int before = energy->GetCurEnergyUnitNum();
        StartAt(GUID_STEP_VISIT_FRIEND1);
        EXPECT_EQ(energy->GetCurEnergyUnitNum(), before < 1 ? 1 : before);
        engine::testing::runEmptyScene();
        engine::testing::step(2);
    }
}

}  // namespace

namespace {

// Steps 700 and 1000 with the function window open on one of the build panels.
class GuidFuncStepsTest : public GuidStepsTest {
protected:
    void StartWithTowerOnBaseOne(int step) {
        FreshWorld({1});
        Save()->SetTowerInfo(1, 101, Vec2::ZERO, 0, 0, nullptr);
        StartAt(step);
        engine::testing::stepSeconds(1.2f);
        UIManager::GetInstance()->HideWndByType(WND_BATTLE);
        UIManager::GetInstance()->ShowWndByType(WND_FUNC);
        engine::testing::step();
    }
    static BuildPart* Build() {
        auto* wnd = dynamic_cast<FuncWnd*>(UIManager::GetInstance()->GetWndByType(WND_FUNC));
        return wnd ? dynamic_cast<BuildPart*>(wnd->GetPart(FUNC_PART_BUILD)) : nullptr;
    }
    // The base of the world that is not unlocked, for the unlock panel.
    int LockedBaseID() {
        for (const auto& [id, base] : m_pScene->GetAllBase())
            if (!base->IsUnLock()) return base->GetInfo()->id;
        return 0;
    }
};

// In step 700 a function window without its upgrade panel clears the bubble and the hole, as in 400.
TEST_F(GuidFuncStepsTest, StepSevenHundredHolesTheUpgradePanelOnlyWhileItShows) {
    StartWithTowerOnBaseOne(GUID_STEP_UPGRADE_TOWER);
    ASSERT_NE(Build(), nullptr);
    Build()->ShowCellDetailPart(1);
    engine::testing::step(3);
    GuidMask* mask = Guide()->GetMask();
    EXPECT_EQ(Sent("ShowUpgradeTowerTalkBubble"), 1);
    EXPECT_TRUE(mask->IsShow());
    EXPECT_EQ(mask->GetPoint(), Vec2(350, 440));
    EXPECT_FLOAT_EQ(mask->GetSize(), 160);

    Build()->ShowCellDetailPart(LockedBaseID());
    engine::testing::step();
    EXPECT_FALSE(mask->IsShow());
    Build()->ShowCellDetailPart(1);
    engine::testing::step();
    EXPECT_EQ(Sent("ShowUpgradeTowerTalkBubble"), 2) << "the cleared flag shows the bubble again";
    UIManager::GetInstance()->HideWndByType(WND_FUNC);
    engine::testing::step();
    EXPECT_EQ(Sent("HideUpgradeTowerTalkBubble"), 1);
    EXPECT_FALSE(mask->IsShow());
}

// The base grid's hole over its locked-base bubble stays while no slot-1 pointer exists to end it.
TEST_F(GuidFuncStepsTest, StepOneThousandLeavesTheGridsHoleAloneWithoutItsPointer) {
    StartWithTowerOnBaseOne(GUID_STEP_BUY_MORE_BASE);
    ASSERT_NE(Build(), nullptr);
    Build()->ShowCellDetailPart(1);  // the upgrade panel: the grid shows its locked-base bubble
    engine::testing::stepSeconds(0.5f);
    EXPECT_GT(Sent("ShowLockingCellBubble"), 10);
    EXPECT_EQ(Guide()->GetPointer(1), nullptr);
    GuidMask* mask = Guide()->GetMask();
    EXPECT_TRUE(mask->IsShow());
    EXPECT_FLOAT_EQ(mask->GetSize(), 90);

    Build()->ShowCellDetailPart(LockedBaseID());
    engine::testing::stepSeconds(1);
    EXPECT_NE(Guide()->GetPointer(1), nullptr) << "the unlock button gets its pointer";
    EXPECT_FLOAT_EQ(mask->GetSize(), 100);
    Build()->ShowCellDetailPart(1);
    engine::testing::step();
    EXPECT_EQ(Guide()->GetPointer(1), nullptr);
}

}  // namespace

namespace {

// Step 1500 in the own world: the hole goes from the HUD's social button to the social window's friends tab
// button, and to the fixed door of the friends tab once that tab shows.
TEST_F(GuidStepsTest, StepFifteenHundredHolesTheWayToTheFriendsTab) {
    StartAt(GUID_STEP_VISIT_FRIEND1);
    engine::testing::step();
    UIManager* windows = UIManager::GetInstance();
    GuidMask* mask = Guide()->GetMask();
    engine::Node* social = windows->GetWidgetByName(WND_BATTLE, "SocialBtn");
    ASSERT_NE(social, nullptr);
    EXPECT_EQ(mask->m_nCurTarget, 1);
    EXPECT_EQ(mask->GetPoint(), social->getParent()->convertToWorldSpace(social->getPosition()));
    EXPECT_FLOAT_EQ(mask->GetSize(), 85);

    windows->HideWndByType(WND_BATTLE);
    ASSERT_NE(windows->ShowWndByType(WND_SOCIAL), -1);
    auto* wnd = dynamic_cast<SocialWnd*>(windows->GetWndByType(WND_SOCIAL));
    ASSERT_NE(wnd, nullptr);
    wnd->ChangePart(1);
    engine::testing::step();
    EXPECT_EQ(mask->m_nCurTarget, 2);
    EXPECT_FLOAT_EQ(mask->GetSize(), 110);
    wnd->ChangePart(0);
    engine::testing::step();
    EXPECT_EQ(mask->m_nCurTarget, 3);
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    EXPECT_EQ(mask->GetPoint(), Vec2(95, visibleHeight - 480));
    EXPECT_FLOAT_EQ(mask->GetSize(), 116);

    windows->HideWndByType(WND_SOCIAL);
    engine::testing::step();
    EXPECT_FALSE(mask->IsShow());
}

}  // namespace

// The tutorial layer's life and its step storage: which stored steps make a layer, what a restart resumes,
// when the step is saved, the money raise after step 1000, the description box and the steal's end.

#include "online/analytics_manager.h"
#include "tutorial/guid_step_info.h"
#include "tutorial_test_support.h"

namespace {

// The tests seed the save record with a step number or money, bring up the tutorial layer through
// StartAt, Restart or a scene built by hand, and run engine frames. They then read the outcome
// from the stored step, the shown panel and the description text. Record() is the live record in
// memory and StoredRecord() the committed bytes, and the difference between the two shows whether
// a save took place. Seeding has to come before the scene is built, because the layer picks its
// step when it starts.
class GuidManagerTest : public TutorialTest {
protected:
    static int EnterGameEvents() {
        const auto& events = AnalyticsManager::GetInstance()->GetEventsForTest();
        // The name is compared first, so events of other kinds need no "temp" parameter. An
        // enterGame event without it makes at() throw, which fails the test instead of lowering
        // the count.
        return static_cast<int>(std::count_if(events.begin(), events.end(), [](const auto& event) {
            return event.m_strName == "enterGame" && event.m_mapParams.at("temp") == "temp";
        }));
    }

    static engine::Data StoredRecord() {
        return engine::UserDefault::getInstance()->getDataForKey("GlobalData");
    }
};

TEST_F(GuidManagerTest, AFreshSaveStartsStepOneHundredAtOnceAndEntersTheGameOnce) {
    StartAt(GUID_STEP_NOT_STARTED);
    ASSERT_NE(Guide(), nullptr);
    EXPECT_EQ(GuidManager::GetGuidStep(), GUID_STEP_TOUCH_SCREEN_AND_COLLECT);
    EXPECT_EQ(ShownPanel(), "TouchScreenAndCollectAnimal");
    EXPECT_EQ(DescText(), Format("TouchScreenAndCollectAnimal", 10)) << "the key with its count";
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("firstGame"), 1);
    EXPECT_EQ(EnterGameEvents(), 1);
    Restart();
    ASSERT_NE(Guide(), nullptr);
    EXPECT_EQ(ShownPanel(), "TouchScreenAndCollectAnimal");
    EXPECT_EQ(EnterGameEvents(), 1) << "only the very first battle enters the game";
}

TEST_F(GuidManagerTest, OnlyStepsBelowTheEndMakeALayerAndOnlyRealStepsRun) {
    struct Case {
        int stored;
        bool layer;
        int storedAfter;
        std::string panel;
    };
    // 50 and -3 are below the end but are replaced by 2200, so they make no layer. 2500 is past
    // the end and stays as stored. 150 gets a layer and is kept, yet shows no panel, while 1700
    // runs normally.
    for (const Case& c :
         {Case{50, false, 2200, ""}, Case{-3, false, 2200, ""}, Case{2200, false, 2200, ""},
          Case{2500, false, 2500, ""}, Case{150, true, 150, ""}, Case{1700, true, 1700, "UpgradeTech2"}}) {
        SCOPED_TRACE(c.stored);
        StartAt(c.stored);
        // The wait outlasts a delayed start, so an empty panel for 150 means that no step ran, not
        // that it was still to come.
        engine::testing::stepSeconds(2);
        EXPECT_EQ(Guide() != nullptr, c.layer);
        EXPECT_EQ(m_pScene->GetLayer(SCENE_LAYER_GUIDE) != nullptr, c.layer);
        EXPECT_EQ(GuidManager::GetGuidStep(), c.storedAfter);
        EXPECT_EQ(ShownPanel(), c.panel);
    }
}

TEST_F(GuidManagerTest, AStepIsSavedOnceAndLeavingStepOneThousandRaisesTheMoneyToTowerTwoOhOne) {
    StartAt(GUID_STEP_COLLECT_BAO_YA);
    const int64_t cost = DataCenter::GetInstance()->GetTowerInfo(201)->cost;
    struct Case {
        int from;
        int64_t money;
        int64_t after;
    };
    // The raise is a floor: from step 1000, cost - 10 becomes cost, but cost + 10 is kept. The
    // rows for 900 and 1100 show that leaving a neighbouring step adds nothing.
    for (const Case& c : {Case{1000, cost - 10, cost}, Case{1000, cost + 10, cost + 10},
                          Case{900, cost - 10, cost - 10}, Case{1100, cost - 10, cost - 10}}) {
        SCOPED_TRACE(c.from);
        // The field is written directly so that this setup does not itself pass through
        // SetGuidStep and its money raise.
        Record()->m_nGuidStep = static_cast<int16_t>(c.from);
        Record()->m_llMoney = c.money;
        GuidManager::SetGuidStep(c.from + 100);
        EXPECT_EQ(Record()->m_llMoney, c.after);
        EXPECT_EQ(GuidManager::GetGuidStep(), c.from + 100);
    }
    const engine::Data stored = StoredRecord();
    // Without this difference a second save would write identical bytes and go unnoticed. With it,
    // a commit would carry the extra 7 into the stored data.
    Record()->m_llMoney += 7;  // changed in place, not committed
    GuidManager::SetGuidStep(GuidManager::GetGuidStep());
    EXPECT_EQ(StoredRecord().getSize(), stored.getSize());
    EXPECT_TRUE(
        std::equal(stored.getBytes(), stored.getBytes() + stored.getSize(), StoredRecord().getBytes()))
        << "the same step again saves nothing";
}

TEST_F(GuidManagerTest, MoneyAtTheTargetWhenAStepStartsEndsItOnTheFirstFrame) {
    Record()->m_nGuidStep = GUID_STEP_COIN_REACH_80;
    // Exactly the target, so the comparison must accept equality. The money is there before the
    // scene exists, so the step cannot rely on a later change of money to end.
    Record()->m_llMoney = 80;
    engine::Director::getInstance()->runWithScene(GameScene::create());
    engine::testing::step(2);
    EXPECT_EQ(GuidManager::GetGuidStep(), GUID_STEP_UPGRADE_TOWER);
}

TEST_F(GuidManagerTest, FlagsAreStoredByNumber) {
    EXPECT_FALSE(GuidManager::GetGuidFlag(3));
    GuidManager::SetGuidFlag(3);
    EXPECT_TRUE(GuidManager::GetGuidFlag(3));
    // Setting flag 3 must leave its neighbour alone. The key checked next is the prefix with the
    // number appended, and renaming it would lose flags already saved.
    EXPECT_FALSE(GuidManager::GetGuidFlag(4));
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("guidFlag3"));
}

TEST_F(GuidManagerTest, TheDescriptionSlidesInAndItsOutSlideStaysAfterTheStepEnds) {
    StartAt(GUID_STEP_COIN_REACH_60);
    engine::Node* desc = Guide()->GetCurTips()->getChildByName("DescBg");
    EXPECT_EQ(DescText(), Format("CoinReachTo", 60));
    engine::testing::stepSeconds(1);
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    EXPECT_NEAR(desc->getPositionX(), 240, 0.5f);
    EXPECT_NEAR(desc->getPositionY(), visibleHeight - 110, 0.5f);

    const size_t before = Guide()->GetTipsRoot()->getChildrenCount();
    Guide()->EndGuid();
    EXPECT_EQ(ShownPanel(), "");
    // Ending the step hides the panel, so the out-slide is a separate node under the tips root,
    // one child more than before.
    ASSERT_EQ(Guide()->GetTipsRoot()->getChildrenCount(), before + 1);
    engine::Node* slide = Guide()->GetTipsRoot()->childrenInOrder().back();
    EXPECT_TRUE(slide->isVisible());
    EXPECT_EQ(slide->getName(), "DescBg");
    // Compared in world space because the two boxes have different parents, and before any frame
    // runs, while the slide is still at its starting place.
    EXPECT_EQ(slide->getPosition(), desc->getParent()->convertToWorldSpace(desc->getPosition()));
    engine::testing::stepSeconds(0.5f);
    EXPECT_EQ(Guide()->GetTipsRoot()->getChildrenCount(), before) << "the slide removes itself";
}

TEST_F(GuidManagerTest, OnlyAStealAtAVisitStepEndsIt) {
    for (int step : {1400, 1500, 1600, 1900, 2000}) {
        SCOPED_TRACE(step);
        StartAt(step);
        Guide()->StealGoldOver();
        // Only 1500 and 1900 advance, to 1600 and 2000, and their panel empties at once. For the
        // other steps the same call changes neither the step nor the panel.
        const bool visit = step == 1500 || step == 1900;
        EXPECT_EQ(GuidManager::GetGuidStep(), visit ? step + 100 : step);
        EXPECT_EQ(ShownPanel().empty(), visit);
        engine::testing::stepSeconds(1.05f);
        EXPECT_EQ(ShownPanel(), FindGuidStep(GuidManager::GetGuidStep())->panel);
    }
}

TEST_F(GuidManagerTest, AStartWithoutItsGuardIsNotTriedAgain) {
    Record()->m_nGuidStep = GUID_STEP_COIN_REACH_60;
    engine::Scene* scene = engine::testing::runEmptyScene();
    GuidManager* guide = GuidManager::create();
    ASSERT_NE(guide, nullptr);
    scene->addChild(guide);
    engine::testing::stepSeconds(3);
    EXPECT_EQ(guide->GetCurTips(), nullptr);
    EXPECT_FALSE(guide->isScheduled("GuidStepStart"));
    // 100 is above this step's target of 60, so a running frame check would end the step. An
    // unchanged step therefore proves that the failed start left the layer idle.
    Record()->m_llMoney = 100;
    engine::testing::step();
    EXPECT_EQ(GuidManager::GetGuidStep(), GUID_STEP_COIN_REACH_60) << "no frame runs either";
}

TEST_F(GuidManagerTest, ARestartBeginsTheStoredStepAfresh) {
    StartAt(GUID_STEP_COLLECT_MORE_ANIMAL);
    CatchCoins(4);
    EXPECT_EQ(DescText(), Format("CollectMoreAnimal", 6));
    Restart();
    EXPECT_EQ(GuidManager::GetGuidStep(), GUID_STEP_COLLECT_MORE_ANIMAL);
    EXPECT_EQ(DescText(), Format("CollectMoreAnimal", 10));
    // Nine catches are one short of ten. Had the four from before the restart still counted, the
    // step would already have moved on here.
    CatchCoins(9);
    EXPECT_EQ(Guide()->GetSubState(), 0);
    CatchCoins(1);
    EXPECT_GE(Guide()->GetSubState(), 1);
}

TEST_F(GuidManagerTest, ALanguageChangeRedrawsTheRunningDescription) {
    StartAt(GUID_STEP_TOUCH_SCREEN_AND_COLLECT);
    TapBox(5);
    CatchCoins(10);
    ASSERT_GE(Guide()->GetSubState(), 1);
    auto* label = WndBase::FindWidget<engine::ui::Text>(Guide()->GetCurTips(), "DescText");
    // A text that no language contains, so the final check passes only if the label is really
    // rewritten.
    label->setString("stale");
    LocalizeManager* languages = LocalizeManager::GetInstance();
    // Picks a type that differs from the current one, whichever that is, so the call is a real
    // change.
    languages->ChangeLanguageType(languages->GetCurLanguageType() == 0 ? 2 : 0);
    EXPECT_EQ(DescText(), Text("TouchScreenAndCollectAnimalDone")) << "the done text, not the count";
}

}  // namespace

/*
 * Runs whole battle scenes and checks what they keep track of: the things in the tree, the current
 * scene, the coin cap, the best earnings rate, the edge arrows and the camera tour after an
 * upgrade. Entering or leaving the node tree registers or drops a thing, while a coin's place in
 * the grid is set by reporting its move. Record values and stored settings are written before a
 * scene is created, because it reads them while starting.
 */
#include <cmath>

#include "app/platform.h"
#include "battle_test_support.h"
#include "data/data_center.h"
#include "engine/storage/user_default.h"
#include "world/base.h"
#include "world/coin.h"
#include "world/coin_box.h"

using namespace engine;
using engine::testing::step;
using engine::testing::stepUntil;

namespace {

using GameSceneTest = BattleTest;

TEST_F(GameSceneTest, TheRegistryFilesThingsByKindWhileTheyAreInTheTree) {
    GameScene* scene = EnterBattle();
    ASSERT_NE(scene->GetPlatfrom(), nullptr);
    ASSERT_NE(scene->GetCoinBox(), nullptr);
    const sSceneInfo* row = DataCenter::GetInstance()->GetSceneInfo(0);
    EXPECT_EQ(scene->GetAllBase().size(), row->baseID.size());
    // This needs a shipped level 0 with at least three bases.
    Base* third = scene->GetBaseByCfgID(row->baseID[2]);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetInfo()->id, row->baseID[2]);
    EXPECT_EQ(scene->GetBaseByCfgID(999), nullptr);

    Coin* coin = Coin::create(1, 3);
    ASSERT_NE(coin, nullptr);
    scene->GetMainLayer()->GetLayer(MAIN_LAYER_COIN)->addChild(coin);
    EXPECT_EQ(scene->GetCoinByID(coin->GetID()), coin);
    EXPECT_EQ(scene->GetThing(coin->GetID()), coin);
    EXPECT_EQ(scene->GetCurCoinNum(), 1);
    coin->setPosition(Vec2(100, 300));
    scene->OnCoinMove(coin);
    int found = 0;
    // The functor counts and returns true, so the walk runs to its end and a coin filed twice
    // would give 2.
    scene->Get9GridCoinDoFunctor(Vec2(100, 300), [&](Coin*) { return ++found > 0; });
    EXPECT_EQ(found, 1);

    // The id is saved first because removal from the parent may destroy the coin.
    int id = coin->GetID();
    coin->removeFromParent();
    EXPECT_EQ(scene->GetThing(id), nullptr);
    EXPECT_EQ(scene->GetCurCoinNum(), 0);
    found = 0;
    scene->Get9GridCoinDoFunctor(Vec2(100, 300), [&](Coin*) { return ++found > 0; });
    EXPECT_EQ(found, 0) << "a coin that left the tree leaves the grid";

    int groundID = scene->GetPlatfrom()->GetID();
    scene->GetPlatfrom()->removeFromParent();
    EXPECT_EQ(scene->GetPlatfrom(), nullptr);
    EXPECT_EQ(scene->GetThing(groundID), nullptr);
}

TEST_F(GameSceneTest, ASecondBattleSceneTakesOverAndIsReported) {
    GameScene* first = EnterBattle();
    // The mark leaves out what the first scene logged, so the comparison covers the second one
    // alone.
    const size_t mark = net_test::Mark();
    GameScene* second = GameScene::create();
    // Creating the scene is enough to make it the current one; it is not running yet.
    EXPECT_EQ(GameScene::GetInstance(), second);
    EXPECT_EQ(net_test::LoggedLines(mark), std::vector<std::string>{"GameScene Repeat"});
    // The first scene is torn down after the second has registered, so its clean-up must not clear
    // the instance. The pointer to it is only compared with null afterwards, not followed.
    Director::getInstance()->runWithScene(second);
    step();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(GameScene::GetInstance(), second) << "the replaced scene leaves the new one registered";
}

TEST_F(GameSceneTest, TheCoinCapFollowsTheLevelAndTheCoinsAdded) {
    GameScene* scene = EnterBattle();
    DataCenter* tables = DataCenter::GetInstance();
    EXPECT_EQ(scene->GetMaxCoinNum(), tables->GetMaxSceneCoinInfo(0)->num);
    // The added coins sum to 5 - 2 = 3 and are kept apart from the table's cap, so they still
    // count when the level changes the cap.
    scene->AddMaxCoinNum(5);
    scene->AddMaxCoinNum(-2);
    EXPECT_EQ(scene->GetMaxCoinNum(), tables->GetMaxSceneCoinInfo(0)->num + 3);
    SaveDataCenter::GetInstance()->AddMaxSceneCoinNumLevel();
    EXPECT_EQ(scene->GetMaxCoinNum(), tables->GetMaxSceneCoinInfo(1)->num + 3);
}

TEST_F(GameSceneTest, TheBestMoneyPerSecondIsKeptInTheRecord) {
    GameScene* scene = EnterBattle();
    scene->AddMoneyForDps(120);
    EXPECT_EQ(scene->GetCurDPS(), 120);
    // The rate is available at once, but the record takes over a new best during a frame.
    step();
    EXPECT_EQ(Record()->m_llMaxDps, 120);
    // Six seconds outlast the meter's five-second window, so the rate falls to 0 while the record
    // must hold.
    engine::testing::stepSeconds(6);
    EXPECT_EQ(scene->GetCurDPS(), 0);
    EXPECT_EQ(Record()->m_llMaxDps, 120) << "the best value stays";
}

TEST_F(GameSceneTest, EdgeArrowsNeedAWideSceneAndShowsLeft) {
    // Level 1 is wide enough for arrows and level 0 is not, whatever the count.
    const struct {
        int sceneLevel;
        int arrowNum;
        bool shown;
    } cases[] = {{1, 5, true}, {1, 1, true}, {1, 0, false}, {0, 5, false}};
    for (const auto& c : cases) {
        Record()->m_nSceneLevel = c.sceneLevel;
        UserDefault::getInstance()->setIntegerForKey(GameScene::kArrowNumKey, c.arrowNum);
        GameScene* scene = EnterBattle();
        EXPECT_EQ(scene->IsLeftRightArrowShowing(), c.shown) << c.sceneLevel << " " << c.arrowNum;
        EXPECT_EQ(scene->getChildByTag(GameScene::TAG_RIGHT_ARROW) != nullptr, c.shown);
        // The stored count goes down even when no arrow is showing, as from 5 to 4 at level 0, and
        // stops at 0.
        scene->ReduceLeftRightArrowShowNum();
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(GameScene::kArrowNumKey),
                  std::max(c.arrowNum - 1, 0));
        scene->HideLeftRightArrow();
        EXPECT_FALSE(scene->IsLeftRightArrowShowing());
    }
}

TEST_F(GameSceneTest, AfterASceneUpgradeTheCameraShowsBothEndsWithTheWorldHeld) {
    Record()->m_nSceneLevel = 1;
    // The flag is static and has to be set before the scene exists. The scene is started by hand
    // because EnterBattle steps frames itself and could run past the start of the tour.
    GameScene::SetShowLeftRightSide(true);
    GameScene* scene = GameScene::create();
    Director::getInstance()->runWithScene(scene);
    Node* world = scene->GetLayer(SCENE_LAYER_WORLD);
    float visibleWidth = Director::getInstance()->getVisibleSize().width;
    float worldWidth = scene->GetWorldSize().width;
    ASSERT_TRUE(stepUntil([scene] { return scene->GetMainLayer()->IsControlPaused(); }, 60));
    EXPECT_NE(scene->getChildByTag(GameScene::TAG_TOUCH_BLOCKER), nullptr);

    // The waits follow the tour's order: left end at x = 0, right end at visibleWidth -
    // worldWidth, then back to the middle. Their limits count frames, so a tour that stalls fails
    // instead of hanging.
    ASSERT_TRUE(stepUntil([world] { return std::abs(world->getPositionX()) < 0.01f; }, 120))
        << "to the left edge";
    ASSERT_TRUE(
        stepUntil([=] { return std::abs(world->getPositionX() - (visibleWidth - worldWidth)) < 0.01f; }, 200))
        << "to the right edge";
    EXPECT_NE(scene->getChildByTag(GameScene::TAG_EDGE_FINGER), nullptr);
    ASSERT_TRUE(stepUntil([scene] { return !scene->GetMainLayer()->IsControlPaused(); }, 200));
    EXPECT_NEAR(world->getPositionX(), (visibleWidth - worldWidth) / 2, 0.01f);
    // The tour clears its own request, so the next battle starts without one.
    EXPECT_FALSE(GameScene::IsNeedShowLeftRightSide());
    EXPECT_EQ(scene->getChildByTag(GameScene::TAG_TOUCH_BLOCKER), nullptr);
    EXPECT_EQ(scene->getChildByTag(GameScene::TAG_EDGE_FINGER), nullptr);
    EXPECT_TRUE(scene->IsLeftRightArrowShowing());
}

}  // namespace

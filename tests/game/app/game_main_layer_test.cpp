/*
 * Drives the battle's main layer with touches, frame steps and record changes, and reads the
 * outcome from the layer, the scene and the record. Set-up enters a battle at scene level 1; tests
 * that need level 0 change the record and enter another one, since a battle is built from the
 * record as it stands on entry. Changes made later through SaveDataCenter show in the running
 * battle at once, without a frame step.
 */
#include <algorithm>

#include "app/game_background_layer.h"
#include "battle_test_support.h"
#include "common/sound_manager.h"
#include "data/data_center.h"
#include "engine/audio/simple_audio_engine.h"
#include "tutorial/guid_manager.h"
#include "world/base.h"
#include "world/coin.h"
#include "world/collector.h"
#include "world/tower_base.h"

using namespace engine;
using engine::testing::step;
using engine::testing::touchBegin;
using engine::testing::touchEnd;
using engine::testing::touchMove;

namespace {

class GameMainLayerTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Record()->m_nSceneLevel = 1;  // a world wider than the screen
        m_pScene = EnterBattle();
        m_pMain = m_pScene->GetMainLayer();
        m_pWorld = m_pScene->GetLayer(SCENE_LAYER_WORLD);
    }

    // A coin resting in the air at a world point, filed in the grid.
    Coin* AddCoin(Vec2 at, float catchDelay = 0) {
        // The position has to be set before OnCoinMove, which files the coin by where it stands at
        // that moment. Zero speed keeps it there while frames run.
        Coin* coin = Coin::create(1, 1);
        m_pMain->GetLayer(MAIN_LAYER_COIN)->addChild(coin);
        coin->setPosition(at);
        coin->SetSpeed(Vec2::ZERO, true);
        coin->SetCanBeCatchDelay(catchDelay);
        m_pScene->OnCoinMove(coin);
        return coin;
    }

    // Things are placed in world coordinates but touches are given on the screen. The result
    // depends on how far the world is scrolled, so it must be taken again after a scroll.
    Vec2 OnScreen(Vec2 world) const { return m_pMain->convertToWorldSpace(world); }

    int MoneySounds() const {
        const std::string path = SoundManager::GetInstance()->GetSoundInfo("money")->m_strName;
        int count = 0;
        // Effects are matched by file path, and each match adds 1.
        for (const auto& effect : SimpleAudioEngine::getInstance()->getEffects())
            count += effect.second.path == path;
        return count;
    }

    GameScene* m_pScene = nullptr;
    GameMainLayer* m_pMain = nullptr;
    Node* m_pWorld = nullptr;
};

TEST_F(GameMainLayerTest, TheSwipeCountsOnlyCoinsReallyCaught) {
    Record()->m_nGuidStep = GUID_STEP_TOUCH_SCREEN_AND_COLLECT;
    // Both coins lie 10 units from the finger at x = 510, so distance cannot tell them apart; just
    // the 5 second catch delay does.
    Coin* ready = AddCoin(Vec2(500, 600));
    Coin* waiting = AddCoin(Vec2(520, 600), 5.0f);
    int64_t money = Record()->m_llMoney;
    Vec2 finger = OnScreen(Vec2(510, 600));
    touchBegin(7, finger.x, finger.y);
    step();
    EXPECT_TRUE(ready->IsCatch());
    EXPECT_FALSE(waiting->IsCatch());
    EXPECT_EQ(m_pScene->GetCollectedCoinNum(), 1);
    EXPECT_EQ(Record()->m_llMoney, money + DataCenter::GetInstance()->GetCoinInfo(1)->money);
    EXPECT_EQ(MoneySounds(), 1);
    std::vector<std::string> events = FunnelEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "CollectNum=1"), 1);
    step();
    EXPECT_EQ(m_pScene->GetCollectedCoinNum(), 1) << "a caught coin is not counted again";
    touchEnd(7, finger.x, finger.y);
}

TEST_F(GameMainLayerTest, AFingerNearAnEdgeScrollsTheWorldUpToItsEnd) {
    float visibleWidth = Director::getInstance()->getVisibleSize().width;
    float worldWidth = m_pScene->GetWorldSize().width;
    // The world's x runs from 0, showing its left end, down to visibleWidth - worldWidth, showing
    // its right end. This is halfway between them.
    float middle = (visibleWidth - worldWidth) / 2;
    // On the 480 wide screen a finger at 80 still scrolls and one at 81 does not, while 400 is
    // just short of the right margin. In the last case the finger at 300 is idle and the second
    // one does the scrolling.
    const struct {
        std::vector<float> fingers;
        float expectedShift;  // after one second
    } cases[] = {
        {{80}, 160},
        {{81}, 0},
        {{400}, 0},
        {{300, 450}, -160},
    };
    for (const auto& c : cases) {
        // Starting again from the middle keeps the shifts of earlier cases from adding up.
        m_pWorld->setPositionX(middle);
        std::vector<TouchPoint> touches;
        for (size_t i = 0; i < c.fingers.size(); ++i)
            touches.push_back({static_cast<int>(i + 1), c.fingers[i], 450});
        touchBegin(touches);
        step(60);
        // A world may have less than 160 units left to scroll. With a width of 640 the middle is
        // -80, and -80 + 160 is cut to 0.
        float expected = std::min(0.0f, std::max(visibleWidth - worldWidth, middle + c.expectedShift));
        EXPECT_NEAR(m_pWorld->getPositionX(), expected, 0.01f) << c.fingers.front();
        touchEnd(touches);
    }
    // Held long enough, the world stops at its edges.
    m_pWorld->setPositionX(middle);
    touchBegin(1, 10, 450);
    // Ten seconds at 160 units per second allow 1600 units, enough to run into the edge and stay
    // there.
    step(600);
    EXPECT_EQ(m_pWorld->getPositionX(), 0);
    // The finger crosses to the other margin without lifting, so the scroll direction must follow
    // its current place rather than where it went down.
    touchMove(1, 470, 450);
    step(600);
    EXPECT_EQ(m_pWorld->getPositionX(), visibleWidth - worldWidth);
    touchEnd(1, 470, 450);
}

TEST_F(GameMainLayerTest, PausedControlIgnoresNewFingersButFollowsThoseDown) {
    touchBegin(1, 200, 450);
    m_pMain->PauseControl();
    touchBegin(2, 300, 450);
    touchMove(1, 250, 460);
    ASSERT_EQ(m_pMain->GetTrackedTouches().size(), 1u);
    EXPECT_EQ(m_pMain->GetTrackedTouches()[0].m_vec2Location, Vec2(250, 460));
    m_pMain->ResumeControl();
    // Finger 2 is not lifted here, yet the list ends up empty because it was not taken up during
    // the pause.
    touchEnd(1, 250, 460);
    EXPECT_TRUE(m_pMain->GetTrackedTouches().empty());
}

TEST_F(GameMainLayerTest, ASceneUpgradeAddsTheNewBasesAndMovesTheOldOnes) {
    Record()->m_nSceneLevel = 0;
    // This battle replaces the one from set-up, so m_pScene, m_pMain and m_pWorld must not be used
    // from here on.
    GameMainLayer* main = EnterBattle()->GetMainLayer();
    DataCenter* tables = DataCenter::GetInstance();
    const sSceneInfo* before = tables->GetSceneInfo(0);
    const sSceneInfo* after = tables->GetSceneInfo(1);
    ASSERT_GT(after->baseID.size(), before->baseID.size());
    EXPECT_EQ(main->GetBases().size(), before->baseID.size());
    int first = before->baseID.front();
    // A base's x is an offset from the world's middle. With an offset of -100, a world growing
    // from 800 to 1000 moves the base from 300 to 400.
    float offset = tables->GetBaseInfo(first)->x;
    EXPECT_FLOAT_EQ(main->GetBases().at(first)->getPositionX(), before->size.width / 2 + offset);

    auto* background = static_cast<GameBackgroundLayer*>(
        static_cast<GameWorldLayer*>(GameScene::GetInstance()->GetLayer(SCENE_LAYER_WORLD))
            ->GetLayer(WORLD_LAYER_BACKGROUND));
    ASSERT_NE(background->GetBackground(), nullptr);
    EXPECT_EQ(background->GetBackground()->getPosition(), Vec2(before->size.width / 2, 0));

    SaveDataCenter::GetInstance()->AddSceneLevel();
    // The background is asked for again because the upgrade may have put a new node in place of
    // the old one.
    ASSERT_NE(background->GetBackground(), nullptr);
    EXPECT_EQ(background->GetBackground()->getPosition(),
              Vec2(after->size.width / 2, after->size.height / 2));
    EXPECT_EQ(main->GetBases().size(), after->baseID.size());
    EXPECT_FLOAT_EQ(main->GetBases().at(first)->getPositionX(), after->size.width / 2 + offset);
    for (int id : after->baseID) EXPECT_EQ(main->GetBases().count(id), 1u) << id;
}

// A stored tower stands on its unlocked base at set-up; a change takes it away and puts the new one on the
// layer its view asks for, aimed straight up.
TEST_F(GameMainLayerTest, TowersFollowTheStoredTowerOfEachBase) {
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    const int baseID = DataCenter::GetInstance()->GetSceneInfo(0)->baseID.front();
    save->UnlockBase(baseID);
    // The tower is in the record before the battle is entered, so it has to come from set-up and
    // not from a change.
    save->SetTowerInfoDontSendEvent(baseID, 101, Vec2(1, 1), 0, 0, nullptr);
    Record()->m_nSceneLevel = 0;
    GameMainLayer* main = EnterBattle()->GetMainLayer();
    Base* base = main->GetBases().at(baseID);
    TowerBase* tower = base->GetTower();
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->GetTowerID(), 101);
    EXPECT_EQ(tower->GetBase(), base);
    EXPECT_EQ(tower->getParent(), main->GetLayer(MAIN_LAYER_TOWER_BACK));
    EXPECT_EQ(tower->getPosition(),
              base->getPosition() + DataCenter::GetInstance()->GetTowerViewInfo(101)->baseOffset);
    EXPECT_GT(tower->GetAimDirection().x, 0) << "the stored aim";

    // The aim passed is (1, 1) again, yet the new tower must look straight up, which shows that a
    // change does not take over this aim. The old tower pointer is stale after this call.
    save->SetTowerInfo(baseID, 102, Vec2(1, 1), 0, 0, nullptr);
    TowerBase* upgraded = base->GetTower();
    ASSERT_NE(upgraded, nullptr);
    EXPECT_EQ(upgraded->GetTowerID(), 102);
    EXPECT_EQ(upgraded->getParent(), main->GetLayer(MAIN_LAYER_TOWER_FRONT));
    EXPECT_NEAR(upgraded->GetAimDirection().x, 0, 1e-3f) << "a changed tower looks straight up";
    EXPECT_EQ(GameScene::GetInstance()->GetAllTower().size(), 1u);

    // Tower id 0 leaves the base empty.
    save->SetTowerInfo(baseID, 0, Vec2(0, 1), 0, 0, nullptr);
    EXPECT_EQ(base->GetTower(), nullptr);
    EXPECT_TRUE(GameScene::GetInstance()->GetAllTower().empty());
}

// In a boss fight one finger aims every tower; with two down, one moving aims at the first, both moving
// together change nothing.
TEST_F(GameMainLayerTest, InTheBossFightTheFirstFingerAimsEveryTower) {
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    const int baseID = DataCenter::GetInstance()->GetSceneInfo(0)->baseID.front();
    save->UnlockBase(baseID);
    save->SetTowerInfoDontSendEvent(baseID, 101, Vec2(0, 1), 0, 0, nullptr);
    Record()->m_nSceneLevel = 0;
    GameMainLayer* main = EnterBattle()->GetMainLayer();
    TowerBase* tower = main->GetBases().at(baseID)->GetTower();
    ASSERT_NE(tower, nullptr);
    main->SetControlMode(CONTROL_BOSS_AIM);
    // The two points lie 60 to either side of the tower and 200 above it, so the sign of the aim's
    // x tells which finger was used.
    Vec2 at = main->convertToWorldSpace(tower->getPosition());
    Vec2 left(at.x - 60, at.y + 200);
    Vec2 right(at.x + 60, at.y + 200);

    touchBegin(1, left.x, left.y);
    EXPECT_LT(tower->GetAimDirection().x, 0);
    touchBegin(2, right.x, right.y);
    EXPECT_LT(tower->GetAimDirection().x, 0) << "a second finger down aims nothing";
    // The aim still points left from the first touch. Without this reset the next check would pass
    // even if the move aimed nothing.
    tower->SetAimDirection(Vec2(0, 1));
    touchMove(2, right.x + 5, right.y);
    EXPECT_LT(tower->GetAimDirection().x, 0) << "the first finger is the target";
    tower->SetAimDirection(Vec2(0, 1));
    // Both fingers go in one event here; sent one after the other, they would count as single
    // moves and aim the tower.
    touchMove({{1, left.x, left.y + 5}, {2, right.x, right.y + 5}});
    EXPECT_NEAR(tower->GetAimDirection().x, 0, 1e-3f);
    touchEnd({{1, left.x, left.y}, {2, right.x, right.y}});
}

// Lists the collectors in the registry's own order, which the test below relies on when it uses
// indexes.
std::vector<Collector*> Collectors() {
    std::vector<Collector*> collectors;
    for (const auto& entry : GameScene::GetInstance()->GetAllCollector()) collectors.push_back(entry.second);
    return collectors;
}

// The first collector bought stands at the world's left edge; after a level change the new ones take the old
// ones' places and turn by how those faced, and the rest follow at even steps across the world.
TEST_F(GameMainLayerTest, CollectorsAreRebuiltOnTheOldPlacesOnALevelChange) {
    Record()->m_nSceneLevel = 0;
    // Level -1 means none bought yet, so the first AddCollectorLevel reaches level 0.
    Record()->m_nCollectorLevel = -1;
    EnterBattle();
    float worldWidth = GameScene::GetInstance()->GetWorldSize().width;
    DataCenter* tables = DataCenter::GetInstance();
    // The steps below depend on the shipped table giving one collector at level 0 and two at level
    // 1.
    ASSERT_EQ(tables->GetCollectorInfo(0)->num, 1);
    ASSERT_EQ(tables->GetCollectorInfo(1)->num, 2);
    EXPECT_TRUE(Collectors().empty());

    SaveDataCenter::GetInstance()->AddCollectorLevel();
    ASSERT_EQ(Collectors().size(), 1u);
    EXPECT_EQ(Collectors()[0]->getPositionX(), 0) << "no predecessor: the left edge";
    int defaultDirection = Collectors()[0]->GetDirection();

    Collector* old = Collectors()[0];
    Vec2 oldPlace(300, old->getPositionY());
    // The place and direction are made to differ from the defaults, 0 and the default way, so that
    // inheriting them can be told from starting fresh.
    old->setPosition(oldPlace);
    old->SetDirection(1 - defaultDirection);
    // This must be read before the level change takes the old collector away. A positive x scale
    // means facing right, which is direction 0.
    bool oldFacedRight = old->getScaleX() > 0;
    SaveDataCenter::GetInstance()->AddCollectorLevel();
    std::vector<Collector*> rebuilt = Collectors();
    ASSERT_EQ(rebuilt.size(), 2u);
    EXPECT_EQ(rebuilt[0]->getPosition(), oldPlace);
    EXPECT_EQ(rebuilt[0]->GetDirection(), oldFacedRight ? 0 : 1);
    // Two collectors stand half a world apart and wrap at the right end: a width of 800 gives 300
    // + 400 = 700, while 500 gives 550 % 500 = 50.
    EXPECT_EQ(rebuilt[1]->getPositionX(),
              static_cast<int>(300 + worldWidth / 2) % static_cast<int>(worldWidth));
    EXPECT_EQ(rebuilt[1]->GetDirection(), defaultDirection) << "a new collector faces its default way";
}

}  // namespace

/*
 * Checks the collectors that gather coins: the ordinary one walks the ground, turns at the world's
 * edges and catches coins that touch its box, while the fast one pulls from the whole world for a
 * limited time. A pull only gives a low coin speed toward the collector; money comes when the coin
 * is caught. Tests build a collector from a level's record and step frames of 1/64 s.
 */
#include "world/collector.h"
#include "common/custom_events.h"
#include "engine/armature/armature.h"
#include "world_test_support.h"

using engine::Vec2;

// Level 0 walks at 60 px/s with catch box (-20, 0, 40, 30), pulls coins below 40 px above it with 200 px/s
// from a zone 80 wide; level 1 names no armature.
class CollectorTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Level 0 loads this armature and plays its "move" movement, so the file must be in place
        // before CreateCollector runs.
        SetFile("Image/Collect/walker/walker.ExportJson", R"({
            "version": 1,
            "armatures": [{"name": "walker", "size": [40, 30],
                           "movements": [{"name": "move", "duration": 30, "loop": true}]}]})");
    }
    Collector* AddCollector(int level, float x) {
        Collector* collector = Collector::CreateCollector(level);
        if (!collector) return nullptr;
        SubLayer(MAIN_LAYER_COLLECTOR)->addChild(collector);
        collector->setPositionX(x);
        return collector;
    }
    // Frames until the walker next turns, at most 30 s.
    int FramesToTurn(Collector* collector) {
        const int direction = collector->GetDirection();
        int frames = 0;
        // The frame limit ends the loop if the walker fails to turn; a full crossing of 920 px
        // takes 982 frames, about half of the limit.
        while (collector->GetDirection() == direction && frames < 64 * 30) {
            step(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(CollectorTest, WalksTheWorldAndTurnsAtItsEdges) {
    Collector* collector = AddCollector(0, 900);
    ASSERT_NE(collector, nullptr);
    ASSERT_NE(collector->GetArmature(), nullptr);
    EXPECT_EQ(scene->GetAllCollector().count(collector->GetID()), 1u);
    EXPECT_FLOAT_EQ(collector->getPositionY(), kGround);
    EXPECT_FLOAT_EQ(collector->GetArmature()->getScaleX(), -0.5f);
    EXPECT_FLOAT_EQ(collector->GetArmature()->getAnimation()->getSpeedScale(), 1.5f);
    EXPECT_EQ(collector->GetArmature()->getAnimation()->getCurrentMovementID(), "move");

    // At 0.9375 px a frame the edge is passed on the 43rd frame; the walker is then set to 940,
    // half its 40 px box from the world's end.
    EXPECT_EQ(FramesToTurn(collector), 43);  // 40 px at 60 px/s
    EXPECT_FLOAT_EQ(collector->getPositionX(), 940);
    EXPECT_FLOAT_EQ(collector->getScaleX(), -1);
    EXPECT_FLOAT_EQ(collector->GetSpeed(), -60);
    FramesToTurn(collector);
    EXPECT_FLOAT_EQ(collector->getPositionX(), 20);
    EXPECT_FLOAT_EQ(collector->getScaleX(), 1);
    EXPECT_EQ(collector->GetDirection(), 0);
}

TEST_F(CollectorTest, SetDirectionMirrorsOnlyOnAChange) {
    Collector* collector = AddCollector(0, 400);
    collector->SetDirection(0);
    EXPECT_FLOAT_EQ(collector->GetSpeed(), 60);
    collector->SetDirection(1);
    // Asking again for the same direction must not flip the speed or the scale back.
    collector->SetDirection(1);
    EXPECT_FLOAT_EQ(collector->GetSpeed(), -60);
    EXPECT_FLOAT_EQ(collector->getScaleX(), -1);
    step(64);
    EXPECT_NEAR(collector->getPositionX(), 340, 1e-3);
}

TEST_F(CollectorTest, PullsLowCoinsAndCatchesOnContact) {
    Collector* collector = AddCollector(0, 400);
    collector->SetDirection(1);
    Coin* low = AddCoin(1, 3, Vec2(420, kGround + 30));   // in the zone and low: pulled
    Coin* high = AddCoin(1, 3, Vec2(380, kGround + 60));  // in the zone, above the pull height
    // Inside the catch box but not catchable yet, so the pull can be read from a coin that is
    // still unpaid.
    Coin* held = AddCoin(1, 3, Vec2(410, kGround + 20));
    held->SetCanBeCatchDelay(0.5f);
    step(1);
    step(1);
    // Read after both frames, so the 10 expected below is what the low coin alone has paid.
    const int64_t before = Record()->m_llMoney;
    EXPECT_TRUE(low->IsCatch());
    EXPECT_FALSE(high->IsCatch());
    EXPECT_FALSE(held->IsCatch());
    EXPECT_LT(held->GetCurSpeed().x, 0);                            // pulled toward the walker, not paid yet
    EXPECT_NEAR(held->GetCurSpeed().length(), 200, 150 * kDt * 2);  // gravity acts after the pull
    EXPECT_EQ(before, 10);
}

TEST_F(CollectorTest, WithoutAnArmatureItStandsStill) {
    Collector* collector = AddCollector(1, 400);
    ASSERT_NE(collector, nullptr);
    EXPECT_EQ(collector->GetArmature(), nullptr);
    EXPECT_TRUE(collector->GetCollider().empty());
    // The coin lies right at the collector, but without a catch box nothing is paid.
    AddCoin(1, 3, Vec2(400, kGround + 10));
    step(32);
    EXPECT_FLOAT_EQ(collector->getPositionX(), 400);
    EXPECT_EQ(Record()->m_llMoney, 0);
}

TEST_F(CollectorTest, FollowsTheGroundOnASceneChange) {
    SetTable("SceneConfig.xml", R"(<scene src="" size="960,900" baseID="1,2" groundHeight="100"/>
                                  <scene src="" size="1200,900" baseID="1,2" groundHeight="140"/>)");
    ReloadTables();
    Collector* collector = AddCollector(0, 400);
    // The level is written first because the event carries no level of its own.
    Record()->m_nSceneLevel = 1;
    DispatchCustomEvent(EVENT_SCENE_LEVEL_CHANGE);
    EXPECT_FLOAT_EQ(collector->getPositionY(), 140);
}

TEST_F(CollectorTest, FastCollectorPullsFromTheWholeWorldUntilItsTimeEnds) {
    FastCollector* fast = FastCollector::create(0);
    ASSERT_NE(fast, nullptr);
    // When its time ends the collector leaves its parent; the extra reference keeps it alive for
    // the parent check below.
    fast->retain();
    EXPECT_EQ(fast->getParent(), MainLayer());
    EXPECT_EQ(scene->GetAllCollector().count(fast->GetID()), 0u);
    fast->setPositionX(100);
    fast->SetDuration(0.5f);
    Coin* far = AddCoin(1, 3, Vec2(800, 35));  // below 40 from the world's bottom
    Coin* above = AddCoin(1, 3, Vec2(800, 300));
    // Held in place, so that it does not sink toward the pull height.
    above->AddControl(1);
    step(1);
    EXPECT_LT(far->GetCurSpeed().x, 0);
    EXPECT_FLOAT_EQ(above->GetCurSpeed().x, 0);
    // With the first frame this makes 32, the 0.5 s of its duration.
    step(31);
    EXPECT_EQ(fast->getParent(), nullptr);
    fast->release();
}

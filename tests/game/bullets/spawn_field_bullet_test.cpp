/*
 * Runs bullets that spawn other bullets or act on coins over an area, one simulated frame at a
 * time, and checks what the scene holds afterwards. SetUp loads the rows of kRows; a test fires a
 * row by its id, steps some frames and reads the scene's bullets and coins. Sixty-four frames make
 * one second, so a time of 0.25 in a row is 16 frames. Ids are copied before stepping, because a
 * bullet that may have ended is looked up by number and not through its pointer, and new bullets
 * are told from old ones by their higher id.
 */
#include <algorithm>
#include <cmath>

#include "bullet_test_support.h"

using engine::Vec2;

namespace {

const char* kRows = R"(
    <bullet id="1" type="1" res="Pic" speed="0" collider="1"/>
    <bullet id="2" type="14" bulletID="1,1" time="0,0.5" num="3,5" angle="30,60"/>
    <bullet id="3" type="19" res="Pic" explodeRes="Once" explodeTime="0.25" speed="0" bulletID="1" num="3" angle="90"/>
    <bullet id="4" type="999" delayType="interval" targetBulletID="1,1,1" param="0.1,0.2"/>
    <bullet id="5" type="999" delayType="range" targetBulletID="1,1,1" param="0.1,0.2"/>
    <bullet id="6" type="999" delayType="other" targetBulletID="1,1" param="0.1,0.2"/>
    <bullet id="7" type="17" res="Pic" splitHeight="300" splitTime="0.5" addMaxSceneCoinNum="0.5"/>
    <bullet id="8" type="1000" res="Pic" time="5" heightOnGroundY="20" speed="-64" suckHeight="200" suckWidth="120"
            suckSpeed="100" collider="30"/>)";

}  // namespace

class SpawnFieldTest : public BulletTest {
protected:
    void SetUp() override {
        BulletTest::SetUp();
        SetBullets(kRows);
    }

    // Directions of the bullets made since the given id, in the order they were made.
    std::vector<Vec2> DirectionsAfter(int id) {
        // Relies on ids rising as bullets are made and on the container being walked in id order,
        // so a test can check a fan by index. Row 1 has speed 0, which keeps the fired bullets in
        // place to be counted many frames later.
        std::vector<Vec2> directions;
        for (const auto& entry : scene->GetAllBullet()) {
            if (entry.first > id)
                directions.push_back(static_cast<BulletBase*>(entry.second)->GetDirection());
        }
        return directions;
    }
    // Measures from straight up with counter-clockwise positive: (-1, 0) gives 90 and (1, 0) gives
    // -90.
    static float Degrees(const Vec2& d) { return std::atan2(-d.x, d.y) * 57.29578f; }
};

TEST_F(SpawnFieldTest, ShotGunFiresItsTimedFansCounterClockwiseFirstAndEnds) {
    BulletBase* gun = Fire(2, Vec2(480, 400), Vec2(0, 1));
    const int gunId = gun->GetID();
    step(1);
    std::vector<Vec2> fan = DirectionsAfter(gunId);
    ASSERT_EQ(fan.size(), 3u);
    // Three shots over 30 degrees stand 30 / (3 - 1) = 15 apart, centred on the aim.
    const float first[] = {15, 0, -15};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Degrees(fan[i]), first[i], 1e-3) << i;
    // Ends at frame 31, one short of the second fan's 0.5 s.
    step(30);
    EXPECT_EQ(DirectionsAfter(gunId).size(), 3u);
    step(1);  // half a second
    fan = DirectionsAfter(gunId);
    ASSERT_EQ(fan.size(), 8u);
    const float second[] = {30, 15, 0, -15, -30};
    // The first fan still fills places 0 to 2, so the second starts at 3.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(Degrees(fan[3 + i]), second[i], 1e-3) << i;
    EXPECT_TRUE(Alive(gunId));
    step(1);
    EXPECT_FALSE(Alive(gunId));
}

TEST_F(SpawnFieldTest, ProduceBurstsIntoItsFanAfterItsFlightTimeWithoutMoving) {
    BulletBase* produce = Fire(3, Vec2(480, 400), Vec2(1, 0));
    const int produceId = produce->GetID();
    // An explodeTime of 0.25 is 16 frames, so one is still to go after these.
    step(15);
    EXPECT_TRUE(DirectionsAfter(produceId).empty());
    step(1);
    EXPECT_FALSE(Alive(produceId));
    const std::vector<Vec2> fan = DirectionsAfter(produceId);
    ASSERT_EQ(fan.size(), 3u);
    EXPECT_NEAR(fan[0].y, std::sqrt(0.5f), 1e-5);  // +45 degrees: counter-clockwise from the right, upwards
}

TEST_F(SpawnFieldTest, DelayDrawsFollowingOrIndependentDelaysAndFiresFromItsOwnPlace) {
    auto* interval = static_cast<BulletDelay*>(Fire(4, Vec2(300, 400), Vec2(0, 1)));
    const std::vector<float> d = interval->GetDelays();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_TRUE(d[0] >= 0.1f && d[0] < 0.2f);
    // Each delay builds on the one before, so the third stays below 0.6 s. The 1e-6 absorbs float
    // rounding in the subtraction.
    for (int i = 1; i < 3; ++i) EXPECT_TRUE(d[i] - d[i - 1] >= 0.1f - 1e-6 && d[i] - d[i - 1] < 0.2f) << i;
    auto* range = static_cast<BulletDelay*>(Fire(5, Vec2(300, 400), Vec2(0, 1)));
    // These delays are drawn separately within the same bounds, so they need not rise.
    for (float delay : range->GetDelays()) EXPECT_TRUE(delay >= 0.1f && delay < 0.2f);
    // An unknown kind of delay follows "interval".
    auto* other = static_cast<BulletDelay*>(Fire(6, Vec2(300, 400), Vec2(0, 1)));
    ASSERT_EQ(other->GetDelays().size(), 2u);
    EXPECT_GE(other->GetDelays()[1], 0.2f - 1e-6);

    // A source that is no firing tower: the bullets leave from the delay's own place, in its own aim.
    Thing* source = engine::create<Thing>();
    SubLayer(MAIN_LAYER_TOWER_FRONT)->addChild(source);
    source->setPosition(Vec2(100, 100));
    interval->SetSource(source);
    const int intervalId = interval->GetID();
    // One second outlasts the longest possible sum of delays, 0.6 s, so the three delay bullets
    // are done by then.
    step(64);
    EXPECT_FALSE(Alive(intervalId));
    int made = 0;
    for (const auto& entry : scene->GetAllBullet()) {
        auto* bullet = static_cast<BulletBase*>(entry.second);
        // Ids above the first delay also take in the other two delay bullets, which the cast
        // leaves out.
        if (entry.first <= intervalId || !dynamic_cast<BulletGeneral*>(bullet)) continue;
        EXPECT_EQ(bullet->getPosition(), Vec2(300, 400));
        EXPECT_EQ(bullet->GetDirection(), Vec2(0, 1));
        ++made;
    }
    EXPECT_EQ(made, 3 + 3 + 2);
}

TEST_F(SpawnFieldTest, SplitLineRaisesTheCapByItsShareWhileItStands) {
    // Adding 31 makes the cap odd, to show that the half coin is dropped.
    for (int extra : {0, 31}) {
        scene->AddMaxCoinNum(extra);
        const int cap = scene->GetMaxCoinNum();
        auto* line = static_cast<BulletSplitLine*>(Fire(7, Vec2(0, 0), Vec2::ZERO));
        EXPECT_EQ(line->GetAddMaxCoinNum(), cap / 2);  // 20 gives 10, 51 gives 25
        EXPECT_EQ(scene->GetMaxCoinNum(), cap + cap / 2);
        step(1);
        EXPECT_EQ(line->getPosition(), Vec2(480, 300));
        // Frame 33 lies past the half second of splitTime, so the share must be gone again.
        step(32);
        EXPECT_EQ(scene->GetMaxCoinNum(), cap);
        scene->AddMaxCoinNum(-extra);
    }
}

TEST_F(SpawnFieldTest, SplitLineThrowsAndCopiesEachCrossingCoinOnceAndClearsItsMarks) {
    Coin* crossing = AddCoin(Vec2(400, 310));
    Coin* held = AddStillCoin(Vec2(600, 305));
    const int coins = scene->GetCurCoinNum();
    BulletBase* line = Fire(7, Vec2(0, 0), Vec2::ZERO);
    const int lineId = line->GetID();
    step(1);
    EXPECT_TRUE(crossing->IsFlag(COIN_FLAG_SPLIT_LINE));
    // Allows for one frame's loss of speed at 150 a second, about 2.3, after a throw at 200.
    EXPECT_GE(crossing->GetCurSpeed().y, 200 - 150.0f / 64);
    EXPECT_FALSE(held->IsFlag(COIN_FLAG_SPLIT_LINE));
    ASSERT_EQ(scene->GetCurCoinNum(), coins + 1);
    // The count has just risen by one, so the entry with the highest id is the copy.
    Coin* copy = scene->GetAllCoin().rbegin()->second;
    EXPECT_TRUE(copy->IsFlag(COIN_FLAG_SPLIT_LINE));
    step(1);
    EXPECT_EQ(scene->GetCurCoinNum(), coins + 1);  // marked coins are not split again
    step(31);
    EXPECT_FALSE(Alive(lineId));
    EXPECT_FALSE(crossing->IsFlag(COIN_FLAG_SPLIT_LINE));
    EXPECT_FALSE(copy->IsFlag(COIN_FLAG_SPLIT_LINE));
}

TEST_F(SpawnFieldTest, VacuumTurnsAtTheEdgeAndCollectsLandedCoinsOnContactOnly) {
    Coin* landed = AddCoin(Vec2(200, 111));
    // The bound of 300 frames keeps the test from hanging if the coin does not land.
    for (int i = 0; i < 300 && !landed->IsLand(); ++i) step(1);
    ASSERT_TRUE(landed->IsLand());
    const Vec2 rest = landed->getPosition();
    Coin* top = AddCoin(Vec2(60, 700), 3);  // at its highest level: pulled from any height
    step(1);
    BulletBase* vacuum = Fire(8, Vec2(0, 500), Vec2::ZERO);
    step(1);
    EXPECT_EQ(vacuum->getPosition(), Vec2(30, 120));  // on the ground, turned at the left edge
    EXPECT_LT(vacuum->getScaleX(), 0);
    EXPECT_LT(top->GetCurSpeed().y, 0);
    // A plain fall would not move the coin sideways; going left from x = 60 shows the pull towards
    // the vacuum at 30.
    EXPECT_LT(top->GetCurSpeed().x, 0);
    // The landed coin lies in the column before the vacuum touches it.
    for (int i = 0; i < 64 * 3 && !landed->IsCatch(); ++i) {
        // At 64 px/s the vacuum moves 1 px a frame, so 192 frames take it from x = 30 past the
        // coin at 200.
        step(1);
        if (!landed->IsCatch()) {
            EXPECT_EQ(landed->getPosition(), rest);
        }
    }
    EXPECT_TRUE(landed->IsCatch());
    // The collider of 30 and a margin of 12 for the coin put the first contact near x = 158.
    EXPECT_GT(vacuum->getPositionX(), 200 - 30 - 12);
}

TEST_F(SpawnFieldTest, AFanOfOneFliesAtHalfItsAngleFromTheDirection) {
    SetBullets(R"(<bullet id="9" type="14" bulletID="1" time="0" num="1" angle="30"/>
                  <bullet id="10" type="19" res="Pic" explodeTime="0" bulletID="1" num="1" angle="90"/>)");
    for (int id : {9, 10}) {
        BulletBase* spawner = Fire(id, Vec2(480, 400), Vec2(0, 1));
        const int spawnerId = spawner->GetID();
        step(1);
        const std::vector<Vec2> fan = DirectionsAfter(spawnerId);
        ASSERT_EQ(fan.size(), 1u) << id;
        // A lone shot takes the fan's first edge and not its middle: 30 / 2 = 15 and 90 / 2 = 45.
        EXPECT_NEAR(Degrees(fan[0]), id == 9 ? 15 : 45, 1e-3) << id;
        step(1);
    }
}

/*
 * These tests cover the bullets that fly and strike: straight, burning, splitting, ranged, chasing
 * and falling under gravity. They put coins or boss things at chosen distances, fire a row and
 * step an exact number of 1/64 s frames, so positions and hit times can be worked out from the
 * speeds in the table. The outcome is read from coin damage and level, the boss's list of hurts
 * and the scene's bullet map. Ten damage raises a coin a level, so tests that count hits keep the
 * total below that.
 */
#include <cmath>

#include "bullet_test_support.h"

using engine::Vec2;

namespace {

const char* kRows = R"(
    <bullet id="1" type="1" res="Pic" speed="640" coinSpeed="200" collider="12" damage="10" hitRes="Once" bossDamage="3"/>
    <bullet id="2" type="10" res="Pic" speed="64" coinSpeed="100" collider="12" damage="10" dotNum="3" dotTriggerTime="0.5"/>
    <bullet id="3" type="4" res="Pic" speed="640" coinSpeed="100" splitNum="1" delayTime="0" collider="12" damage="1"/>
    <bullet id="4" type="4" res="Pic" speed="640" splitNum="0" delayTime="0.5" collider="12" damage="1"/>
    <bullet id="5" type="20" res="Pic" speed="300" coinSpeed="0" collider="12" damage="1" range="600" delayTime="0.3" bossDamage="2"/>
    <bullet id="6" type="7" res="Pic" speed="320" coinSpeed="50" collider="12" damage="10" delaySpeed="100" delayEndSpeed="300" delayTime="0.25" bossDamage="4"/>
    <bullet id="7" type="21" res="Pic,Pic,Pic" minSpeed="300" maxSpeed="300" collider="10" bossDamage="5"/>)";

}  // namespace

class ProjectileTest : public BulletTest {
protected:
    void SetUp() override {
        BulletTest::SetUp();
        SetBullets(kRows);
    }
};

TEST_F(ProjectileTest, GeneralPushesAndHurtsTheFirstCoinItTouchesAndEnds) {
    Coin* first = AddCoin(Vec2(480, 420));
    Coin* second = AddCoin(Vec2(485, 420));
    // A coin needs one frame to enter the world before it can serve as a target.
    step(1);
    BulletBase* shot = Fire(1, Vec2(480, 400), Vec2(0, 1));
    const int shotId = shot->GetID();
    // Counted after firing and before the hit, so that the one extra child below is the "hitRes"
    // effect. It plays for 0.25 s and is still there one frame later.
    const size_t effects = SubLayer(MAIN_LAYER_EFFECT)->getChildrenCount();
    // The shot moves to y = 410 and then touches both coins, yet must spend itself on one.
    step(1);
    EXPECT_FALSE(Alive(shotId));
    EXPECT_EQ(first->GetCoinCurLevel(), 2);  // ten damage rises a level
    EXPECT_EQ(first->GetCurSpeed().y, 200);
    EXPECT_EQ(second->GetCoinCurLevel(), 1);
    EXPECT_EQ(second->GetDamage(), 0);
    EXPECT_EQ(SubLayer(MAIN_LAYER_EFFECT)->getChildrenCount(), effects + 1);  // the hit effect
}

TEST_F(ProjectileTest, GeneralFliesOnWithoutContactAndEndsOutsideTheWorld) {
    BulletBase* shot = Fire(1, Vec2(480, 400), Vec2(0, 1));
    const int shotId = shot->GetID();
    step(1);
    EXPECT_FLOAT_EQ(shot->getPositionY(), 410);
    // 61 frames carry it to y = 1010, beyond the height of 900.
    step(60);
    EXPECT_FALSE(Alive(shotId));
}

TEST_F(ProjectileTest, FireBallPiercesSetsCoinsOnFireAndPassesBurningOnes) {
    Coin* low = AddStillCoin(Vec2(480, 420), 1);
    Coin* nearTop = AddStillCoin(Vec2(480, 460), 2);  // the hit raises it to its highest level
    Coin* burning = AddStillCoin(Vec2(480, 500), 1);
    // An interval of 10 s and a damage of 0 keep this fire from hurting the coin during the test,
    // so damage on it could come from the ball alone.
    Coin::FlagData burn = {{COIN_DATA_BURN_COUNT, engine::Value(1)},
                           {COIN_DATA_BURN_INTERVAL, engine::Value(10.0f)},
                           {COIN_DATA_BURN_DAMAGE, engine::Value(0)}};
    burning->SetFlag(COIN_FLAG_BURNING, true, &burn);
    BulletBase* ball = Fire(2, Vec2(480, 410), Vec2(0, 1));
    const int ballId = ball->GetID();
    // At 1 px a frame the ball goes from 410 to 538 and passes all three coins.
    step(64 * 2);
    EXPECT_TRUE(Alive(ballId));
    EXPECT_TRUE(low->IsFlag(COIN_FLAG_BURNING));
    EXPECT_EQ(low->GetCoinCurLevel(), 2);
    EXPECT_EQ(nearTop->GetCoinCurLevel(), 3);
    EXPECT_FALSE(nearTop->IsFlag(COIN_FLAG_BURNING));
    EXPECT_EQ(burning->GetDamage(), 0);
}

TEST_F(ProjectileTest, SplitMakesTwoTurnedCopiesWhileSplitsAreLeft) {
    Coin* coin = AddStillCoin(Vec2(480, 420));
    Fire(3, Vec2(480, 410), Vec2(0, 1));
    const int before = BulletCount();
    step(1);
    EXPECT_EQ(coin->GetDamage(), 1);
    EXPECT_FLOAT_EQ(coin->GetCurSpeed().y, 100);  // added to its own speed of 0
    // The count included the original, which ends with its hit, while its two copies join.
    ASSERT_EQ(BulletCount(), before - 1 + 2);
    std::vector<Vec2> directions;
    // The map runs in order of id, so the copy made first, turned by +45 degrees, comes first in
    // the list.
    for (const auto& entry : scene->GetAllBullet()) {
        auto* copy = dynamic_cast<BulletSplit*>(entry.second);
        ASSERT_NE(copy, nullptr);
        // The row allows one split and the copies have none left, which stops them from splitting
        // for ever.
        EXPECT_EQ(copy->GetSplitNum(), 0);
        directions.push_back(copy->GetDirection());
    }
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(directions[0].x, -h, 1e-5);  // +45 degrees, counter-clockwise from up
    EXPECT_NEAR(directions[1].x, h, 1e-5);
}

TEST_F(ProjectileTest, SplitPassesCoinsUntilArmedAndWithoutSplitsHitsOnce) {
    // Reached after 0.14 s and 0.61 s.
    const std::vector<Coin*> coins = AddStillCoins({Vec2(480, 500), Vec2(480, 800)});
    Coin* early = coins[0];
    Coin* late = coins[1];
    // Taken before firing, unlike in the test above: the shot has gone again by the end, and with
    // "splitNum" 0 it leaves no copies.
    const int before = BulletCount();
    Fire(4, Vec2(480, 410), Vec2(0, 1));
    // The shot arms after 0.5 s, 32 frames, at y = 730. The coin at 500 lies before that point and
    // the one at 800 beyond it.
    step(64);
    EXPECT_EQ(early->GetDamage(), 0);
    EXPECT_EQ(late->GetDamage(), 1);
    EXPECT_EQ(BulletCount(), before);
}

TEST_F(ProjectileTest, PassLivesForItsRangeAndHitsAStayingTargetAfterEachDelay) {
    Coin* coin = AddStillCoin(Vec2(100, 420));
    FakeBossThing* boss = AddBoss(Vec2(100, 420));
    // Flying 600 px from x = 100 ends at 700, well inside the width of 960, so it is the range and
    // not the edge that ends the shot.
    BulletBase* pass = Fire(5, Vec2(100, 420), Vec2(1, 0));
    const int passId = pass->GetID();
    // Keep the target with the shot, as a coin riding along would.
    for (int frame = 0; frame < 64; ++frame) {
        step(1);
        coin->setPosition(pass->getPosition());
        boss->setPosition(pass->getPosition());
        // Files the moved coin in the scene's grid again; setting its position does not do that by
        // itself.
        scene->OnCoinMove(coin);
    }
    // Hits at 1/64 s, then after each 0.3 s: 20 frames apart, so at frames 1, 21, 41 and 61.
    EXPECT_EQ(coin->GetDamage(), 4);
    EXPECT_EQ(boss->hurts, (std::vector<int>{2, 2, 2, 2}));
    step(64 - 1);
    EXPECT_TRUE(Alive(passId));
    step(1);  // 600 / 300: two seconds of flight
    EXPECT_FALSE(Alive(passId));
}

TEST_F(ProjectileTest, FollowShotsChaseDifferentCoinsAndClearTheirMarks) {
    // Both coins are equally far from the two shots, so distance alone would not part them. The
    // mark left by the first shot sends the second to the other coin.
    const std::vector<Coin*> coins = AddStillCoins({Vec2(450, 470), Vec2(510, 470)});
    Coin* left = coins[0];
    Coin* right = coins[1];
    BulletBase* a = Fire(6, Vec2(480, 400), Vec2(0, 1));
    const int aId = a->GetID();
    BulletBase* b = Fire(6, Vec2(480, 400), Vec2(0, 1));
    const int bId = b->GetID();
    step(15);  // the start phase: 0.25 s
    EXPECT_FALSE(left->IsFlag(COIN_FLAG_FOLLOWED));
    // The 16th frame completes the 0.25 s start phase, and both shots choose and mark their
    // targets.
    step(1);
    EXPECT_TRUE(left->IsFlag(COIN_FLAG_FOLLOWED));
    EXPECT_TRUE(right->IsFlag(COIN_FLAG_FOLLOWED));
    // 30 frames at 320 px/s cover 150 px, about twice the distance to a coin.
    step(30);
    EXPECT_FALSE(Alive(aId));
    EXPECT_FALSE(Alive(bId));
    EXPECT_EQ(left->GetCoinCurLevel(), 2);
    EXPECT_EQ(right->GetCoinCurLevel(), 2);
    EXPECT_FALSE(left->IsFlag(COIN_FLAG_FOLLOWED));
    EXPECT_FALSE(right->IsFlag(COIN_FLAG_FOLLOWED));
}

TEST_F(ProjectileTest, FollowChasesABossThingAndIgnoresCoins) {
    // The coin is much nearer and straight ahead, but the shot goes for the boss thing, off to the
    // side and lower down.
    Coin* coin = AddStillCoin(Vec2(480, 470));
    FakeBossThing* boss = AddBoss(Vec2(800, 300));
    BulletBase* shot = Fire(6, Vec2(480, 400), Vec2(0, 1));
    const int shotId = shot->GetID();
    step(120);
    EXPECT_FALSE(Alive(shotId));
    EXPECT_EQ(boss->hurts, std::vector<int>{4});
    EXPECT_EQ(coin->GetDamage(), 0);
    EXPECT_FALSE(coin->IsFlag(COIN_FLAG_FOLLOWED));
}

TEST_F(ProjectileTest, AnimalRisesAndFallsUnderGravityThroughCoins) {
    Coin* coin = AddStillCoin(Vec2(480, 450));
    BulletBase* animal = Fire(7, Vec2(480, 400), Vec2(0, 1));
    const int animalId = animal->GetID();
    step(64);
    // Euler steps: 300 t less 150 dt² n (n - 1) / 2 after n frames.
    EXPECT_NEAR(animal->getPositionY(), 400 + 300 - 150.0f / (64 * 64) * 64 * 63 / 2, 0.01);
    EXPECT_EQ(coin->GetDamage(), 0);
    // Placed around the animal where it is now, so that it is hit in the very next frame.
    FakeBossThing* boss = AddBoss(animal->getPosition() + Vec2(0, 5));
    step(1);
    EXPECT_EQ(boss->hurts, std::vector<int>{5});
    EXPECT_FALSE(Alive(animalId));
}

TEST_F(ProjectileTest, AnimalNeedsTheCoinBoxRecordOfThePlayersBoxLevel) {
    // The box table of these tests has a single row and none for level 7. Without that row's coin
    // range the animal cannot be set up, and creation returns null.
    Record()->m_nBoxLevel = 7;
    EXPECT_EQ(Fire(7, Vec2(480, 400), Vec2(0, 1)), nullptr);
}

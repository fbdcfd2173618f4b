/*
 * These tests cover the bullets that take hold of coins: the arrow pins them, the bubble carries
 * one and the vortex spins them around its centre. Holding is counted on the coin with AddControl,
 * and the arrow and the bubble also set a flag on it. AddStillCoins leaves one hold of the test's
 * own on each coin, so a test must give that back before a bullet can capture the coin. When a
 * bullet ends, it must give back its own hold and flag and leave other holds alone.
 */
#include "bullet_test_support.h"

using engine::Vec2;

namespace {

// With frames of 1/64 s the arrow flies 5 px a frame, the bubble 1 px and the vortex 10 px. Angle
// and speed ranges have equal ends, so nothing random enters the results.
const char* kRows = R"(
    <bullet id="1" type="8" res="Pic" wallTime="0.25" speed="320" collider="12" damage="1" attackNum="3" scaleTime="0"
            startY="-60" endY="-20" angleDiffRange="0,0" bossDamage="3"/>
    <bullet id="2" type="11" res="Pic" speed="64" collider="16" damage="1" time="0.5" scaleTime="0" hitScale="1.2"
            angleDiffRange="0,0" targetSpeed="64" towardTargetSpeedRate="1,1" coinSpeedAffectRate="0"/>
    <bullet id="3" type="6" res="Pic" explode="Pic" afterExplode="Once" speed="640" radius="60" suckPower="64" angle="0"
            damageTime="0.5" damage="1" time="2" collider="5" bossDamage="4"/>)";

}  // namespace

class CoinHoldingTest : public BulletTest {
protected:
    void SetUp() override {
        BulletTest::SetUp();
        SetBullets(kRows);
    }
};

TEST_F(CoinHoldingTest, ArrowPinsCoinsIntoItsSlotsFromTheTipDownAndLetsGoWhenItEnds) {
    const std::vector<Coin*> coins =
        AddStillCoins({Vec2(480, 450), Vec2(480, 520), Vec2(480, 590), Vec2(480, 660)});
    for (Coin* coin : coins) coin->AddControl(-1);  // free again, at rest
    auto* arrow = static_cast<BulletArrow*>(Fire(1, Vec2(480, 400), Vec2(0, 1)));
    const int arrowId = arrow->GetID();
    EXPECT_EQ(arrow->getParent(), SubLayer(MAIN_LAYER_ARROW));
    // Three slots spread evenly from "startY" to "endY": (-20 - -60) / 2 = 20 px apart.
    EXPECT_EQ(arrow->GetSlots(), (std::vector<float>{-60, -40, -20}));
    // 64 frames of 5 px take the arrow from 400 to 720, past all four coins.
    step(64);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(coins[i]->IsFlag(COIN_FLAG_ARROW)) << i;
        EXPECT_EQ(coins[i]->GetDamage(), 1) << i;
    }
    // First pinned nearest the tip, at "endY"; the third at "startY".
    EXPECT_NEAR(coins[0]->getPositionY(), arrow->getPositionY() - 20, 0.01);
    EXPECT_NEAR(coins[1]->getPositionY(), arrow->getPositionY() - 40, 0.01);
    EXPECT_NEAR(coins[2]->getPositionY(), arrow->getPositionY() - 60, 0.01);
    EXPECT_EQ(coins[3]->GetDamage(), 0);  // the arrow was full
    EXPECT_FALSE(coins[3]->IsFlag(COIN_FLAG_ARROW));
    // 100 frames in all: 400 + 500 = 900, the height of the world.
    step(36);  // the top edge of the world
    EXPECT_EQ(arrow->GetState(), BulletArrow::STATE_STUCK);
    // "wallTime" 0.25 s is 16 frames. The arrow is still there after exactly that many and ends in
    // the next.
    step(16);
    EXPECT_TRUE(Alive(arrowId));
    step(1);
    EXPECT_FALSE(Alive(arrowId));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(coins[i]->IsFlag(COIN_FLAG_ARROW)) << i;
        EXPECT_FALSE(coins[i]->IsControl()) << i;
    }
}

TEST_F(CoinHoldingTest, ArrowHurtsAHeldCoinOnceWithoutPinningIt) {
    // Still held by the test, so the arrow may hurt it but not take it.
    Coin* held = AddStillCoin(Vec2(480, 450));
    auto* arrow = static_cast<BulletArrow*>(Fire(1, Vec2(480, 400), Vec2(0, 1)));
    // The arrow gets to y = 500 and touches the coin for several frames on the way. Its record of
    // hurt coins keeps the damage at 1; that record is separate from the list of pinned coins.
    step(20);
    EXPECT_EQ(held->GetDamage(), 1);
    EXPECT_FALSE(held->IsFlag(COIN_FLAG_ARROW));
    EXPECT_FALSE(arrow->IsCoinHited(held));
    EXPECT_TRUE(arrow->IsCoinHurt(held->GetID()));
}

TEST_F(CoinHoldingTest, BubbleCarriesACoinAndPopsIntoTheCoinAndACopy) {
    Coin* coin = AddStillCoin(Vec2(480, 420));
    coin->AddControl(-1);
    auto* bubble = static_cast<BulletBubble*>(Fire(2, Vec2(480, 400), Vec2(0, 1)));
    const int bubbleId = bubble->GetID();
    step(2);  // grown in its first frame, it catches in its second
    EXPECT_EQ(bubble->GetCarriedCoinID(), coin->GetID());
    EXPECT_TRUE(coin->IsFlag(COIN_FLAG_BUBBLE));
    EXPECT_GT(coin->getLocalZOrder(), 1000);
    const int coinsBefore = scene->GetCurCoinNum();
    step(20);
    EXPECT_NEAR(coin->getPositionY(), bubble->getPositionY(), 0.01);
    // 33 frames since the catch, one more than the 32 of "time" 0.5 s.
    step(13);  // half a second of carrying
    EXPECT_FALSE(Alive(bubbleId));
    EXPECT_FALSE(coin->IsFlag(COIN_FLAG_BUBBLE));
    EXPECT_FALSE(coin->IsControl());
    EXPECT_EQ(coin->GetDamage(), 1);
    EXPECT_LT(coin->GetCurSpeed().x, 0);  // thrown up and to the left
    ASSERT_EQ(scene->GetCurCoinNum(), coinsBefore + 1);
    // The map is ordered by id, so its last entry is the newest coin, the copy.
    Coin* copy = scene->GetAllCoin().rbegin()->second;
    EXPECT_GT(copy->GetCurSpeed().x, 0);  // and the copy to the right
    EXPECT_EQ(copy->GetCoinCurLevel(), coin->GetCoinCurLevel());
}

TEST_F(CoinHoldingTest, BubblePopsAtOnceWhenItsCoinTopsOutAndSkipsACaughtCoin) {
    struct Case {
        bool caught;
        int damageAfter;
        int copies;
    };
    // In the first case the pop deals its 1 damage and makes a copy. In the second the coin has
    // been caught, so ending the bubble must neither hurt nor copy it.
    for (const Case& c : {Case{false, 1, 1}, Case{true, 0, 0}}) {
        Coin* coin = AddStillCoin(Vec2(480, 420), 2);
        coin->AddControl(-1);
        auto* bubble = static_cast<BulletBubble*>(Fire(2, Vec2(480, 400), Vec2(0, 1)));
        const int bubbleId = bubble->GetID();
        step(2);
        ASSERT_EQ(bubble->GetCarriedCoinID(), coin->GetID());
        const int coinsBefore = scene->GetCurCoinNum();
        if (c.caught) {
            coin->OnCatch();
            bubble->OnDestroy();
        } else {
            // Ten damage uses up the life of level 2 and lifts the coin to 3, the top of its
            // chain, with its damage back at 0. The 1 expected below therefore comes from the pop.
            coin->OnHurt(10);  // its highest level: the bubble pops in its next frame
            step(1);
        }
        EXPECT_FALSE(Alive(bubbleId)) << c.caught;
        EXPECT_EQ(coin->GetDamage(), c.damageAfter) << c.caught;
        EXPECT_EQ(scene->GetCurCoinNum() - coinsBefore, c.copies) << c.caught;
        step(2);
    }
}

TEST_F(CoinHoldingTest, VortexHurtsItsOwnCoinsTwiceATickAndOtherHeldCoinsOnce) {
    const std::vector<Coin*> coins = AddStillCoins({Vec2(500, 500), Vec2(460, 500)});
    coins[0]->AddControl(-1);  // free: the vortex captures it; the other stays held by the test
    auto* vortex = static_cast<BulletVortex*>(Fire(3, Vec2(480, 400), Vec2(0, 1), Vec2(480, 500)));
    const int vortexId = vortex->GetID();
    // Ten frames of 10 px bring the vortex to its aim point, where it opens; capturing starts one
    // frame later.
    step(10);
    EXPECT_EQ(vortex->GetState(), BulletVortex::STATE_OPEN);
    step(1);
    EXPECT_EQ(vortex->GetCapturedCoins(), std::vector<int>{coins[0]->GetID()});
    step(32);  // one tick
    EXPECT_EQ(coins[0]->GetDamage(), 2);
    EXPECT_EQ(coins[1]->GetDamage(), 1);
    // Spun clockwise about the centre at "suckPower", staying about as far from it.
    EXPECT_NEAR(coins[0]->getPosition().distance(vortex->getPosition()), 20, 2);
    // In half a second at 64 px/s the coin travels 32 px on a circle of radius 20, about 92
    // degrees. Starting right of the centre and turning clockwise, it is now below it.
    EXPECT_LT(coins[0]->getPositionY(), 500);
    // 30 px from the centre, within "radius" 60, and added after the first tick so that just the
    // second one hurts it.
    FakeBossThing* boss = AddBoss(Vec2(480, 530));
    step(32);
    EXPECT_EQ(boss->hurts, std::vector<int>{4});
    // About one second after opening, so the 2 s of "time" have not ended it.
    EXPECT_FALSE(Alive(vortexId));  // a boss hit closes it
    EXPECT_FALSE(coins[0]->IsControl());
    // The hold of the test is untouched, as the vortex gives back just what it took.
    EXPECT_TRUE(coins[1]->IsControl());
}

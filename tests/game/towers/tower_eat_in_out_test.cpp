/*
 * Drives a coin-eating tower through its sucking and throwing phases and checks which coins it
 * takes, how many it holds and how they leave it. Swallow fills the mouth and runs one suck frame,
 * and Held counts the coins that carry the eaten flag. Most tests set the state by hand, so a
 * phase can be checked without playing the ones before it.
 */
#include <vector>

#include "tower_test_support.h"
#include "world/tower_eat_in_out.h"

using engine::Vec2;

class EatInOutTest : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        tower = AddTower<TowerEatInOut>(10);
        ASSERT_NE(tower, nullptr);
        mouth = tower->GetMouthEatPos();
    }

    // Coins put at the mouth and swallowed in one suck frame.
    std::vector<Coin*> Swallow(int count) {
        std::vector<Coin*> coins;
        // The coins stand 2, 3, 4 and more pixels above the mouth, so even the sixth, at 7, is
        // well within the swallowing distance of 20.
        for (int i = 0; i < count; ++i) coins.push_back(AddCoin(1, 3, mouth + Vec2(0, 2.0f + i)));
        step(1);
        tower->SetState(EAT_STATE_SUCK);
        step(1);
        return coins;
    }

    static int Held(const std::vector<Coin*>& coins) {
        int held = 0;
        for (Coin* coin : coins) held += coin->IsFlag(COIN_FLAG_EATEN) ? 1 : 0;
        return held;
    }

    TowerEatInOut* tower = nullptr;
    Vec2 mouth;
};

TEST_F(EatInOutTest, CoinsWithinTwentyPixelsOfTheMouthAreSwallowedOthersArePulled) {
    EXPECT_EQ(mouth, Vec2(480, 300));  // 100 above the tower, anchor offset (-50, 0) on the mouth's x 50
    Coin* near = AddCoin(1, 3, mouth + Vec2(0, 20));
    // Half a pixel past the limit: this coin is only drawn down towards the mouth at the suckSpeed
    // of 100.
    Coin* far = AddCoin(1, 3, mouth + Vec2(0, 20.5f));
    Coin* below = AddCoin(1, 3, mouth + Vec2(0, -10));
    step(1);
    tower->SetState(EAT_STATE_SUCK);
    step(1);
    EXPECT_TRUE(near->IsFlag(COIN_FLAG_EATEN));
    EXPECT_FALSE(near->isVisible());
    EXPECT_TRUE(near->IsControl());
    EXPECT_FALSE(far->IsFlag(COIN_FLAG_EATEN));
    EXPECT_NEAR(far->GetCurSpeed().y, -100, 3);
    EXPECT_FALSE(below->IsFlag(COIN_FLAG_EATEN));  // outside the suck window
    EXPECT_EQ(tower->GetEatCoins(), std::vector<int>{near->GetID()});
}

TEST_F(EatInOutTest, TheFifthCoinEndsTheSuckPhaseAtOnce) {
    std::vector<Coin*> coins = Swallow(6);
    // Six coins are in reach but maxEatCoinNum is 5, and the phase ends in that same frame instead
    // of lasting its suckCoinTime of 1 s.
    EXPECT_EQ(Held(coins), 5);
    EXPECT_EQ(tower->GetState(), EAT_STATE_SUCK_END);
}

TEST_F(EatInOutTest, AnEmptySuckGoesStraightToRest) {
    tower->SetState(EAT_STATE_SUCK);
    std::vector<int> states;
    // At 64 frames a second, 100 frames outlast the 1 s of sucking but not the 1 s of rest after
    // it, so idle is the last state seen. Only changes are recorded, and a throw state would show
    // up in the list.
    for (int frame = 0; frame < 100; ++frame) {
        step(1);
        if (states.empty() || states.back() != tower->GetState()) states.push_back(tower->GetState());
    }
    EXPECT_EQ(states, (std::vector<int>{EAT_STATE_SUCK, EAT_STATE_SUCK_END, EAT_STATE_IDLE}));
}

TEST_F(EatInOutTest, HeldCoinsComeOutInVolleysHurtAndTheLastVolleyEndsThePhase) {
    // The thrown counts are running totals. Five coins leave as 2, 2 and 1, and the third volley
    // ends the phase. Four are gone after two volleys, yet the phase still ends only with the
    // third, empty one.
    struct sCase {
        int held;
        std::vector<int> thrown;  // after each volley
        int endingVolley;         // the volley in whose frame the phase ends
    } cases[] = {{5, {2, 4, 5}, 3}, {4, {2, 4, 4}, 3}};
    for (const sCase& c : cases) {
        // A fresh tower: its first volley comes at once.
        tower->removeFromParent();
        tower = AddTower<TowerEatInOut>(10);
        std::vector<Coin*> coins = Swallow(c.held);
        ASSERT_EQ(Held(coins), c.held);
        tower->SetState(EAT_STATE_THROW);
        int ended = 0;
        for (int volley = 1; volley <= 3; ++volley) {
            step(1);
            EXPECT_EQ(c.held - Held(coins), c.thrown[volley - 1]) << c.held << " volley " << volley;
            if (!ended && tower->GetState() == EAT_STATE_THROW_END) ended = volley;
            // With the step above this makes 16 frames, 0.25 s, which is nextCoinOutTime, so the
            // first step of the next round meets the next volley.
            step(15);
        }
        EXPECT_EQ(ended, c.endingVolley) << c.held;
        for (Coin* coin : coins) {
            EXPECT_TRUE(coin->isVisible());
            EXPECT_FALSE(coin->IsControl());
            EXPECT_EQ(coin->GetCoinCurLevel(), 2);  // damage 10 on a life of 10
        }
        // Clears the coins away so that the next tower, which stands at the same point, cannot
        // suck them in.
        for (Coin* coin : coins) coin->removeFromParent();
    }
}

TEST_F(EatInOutTest, ReconfiguringPaysHeldCoinsAndRemovalThrowsOnlyThoseStillHeld) {
    std::vector<Coin*> paid = Swallow(1);
    // Setting the tower up again credits the held coins as caught, while removing it from the
    // scene, as below, throws them back out.
    tower->RestInitAttack();
    EXPECT_TRUE(paid[0]->IsCatch());
    EXPECT_TRUE(tower->GetEatCoins().empty());
    EXPECT_EQ(tower->GetState(), EAT_STATE_WAIT_START);

    std::vector<Coin*> coins = Swallow(3);
    ASSERT_EQ(Held(coins), 3);
    tower->SetState(EAT_STATE_THROW);
    step(1);  // two thrown, one still held
    ASSERT_EQ(Held(coins), 1);
    tower->removeFromParent();
    step(1);
    for (Coin* coin : coins) {
        EXPECT_FALSE(coin->IsFlag(COIN_FLAG_EATEN));
        EXPECT_FALSE(coin->IsControl());
        EXPECT_EQ(coin->GetCoinCurLevel(), 2);  // hurt once, not again by the removal
    }
}

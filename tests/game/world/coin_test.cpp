/*
 * Checks one coin's life in the world: its start, fall, bounces, damage, timed states and pay.
 * Tests place a coin, advance frames of 1/64 s and compare with motion worked out by hand, so the
 * order inside a frame matters. Damage raises a coin through consecutive ids up to its maximum,
 * and a raise also changes its size. Flags carry the states, with their numbers in an optional
 * data table.
 */
#include <cmath>

#include "app/platform.h"
#include "world/coin.h"
#include "world_test_support.h"

using engine::Vec2;

class CoinTest : public WorldTest {
protected:
    // A coin just above the ground (its rest height included) falling at the given speed: it touches in
    // the next frame.
    Coin* CoinOverGround(float x, Vec2 speed, int startId = 1) {
        // The rest height depends on a ground offset drawn at creation, so the coin is made high
        // up and moved once the offset is known. Half a pixel is left to fall, so the speed must
        // exceed 32 px/s to touch in one frame.
        Coin* coin = AddCoin(startId, 3, Vec2(x, 500));
        const float rest = kGround + coin->GetGroundOffset() + coin->GetRadius();
        coin->setPosition(Vec2(x, rest + 0.5f));
        coin->SetSpeed(speed, true);
        return coin;
    }
    // Counts coins the grid files in the cell of a point.
    int CoinsNear(Vec2 at) {
        int n = 0;
        // A rectangle of no size asks for the one cell under the point; a coin is found by its
        // last filing, not by its present position.
        scene->GetRectGridCoinDoFunctor(engine::Rect(at.x, at.y, 0, 0), [&n](Coin*) { return ++n > 0; });
        return n;
    }
};

TEST_F(CoinTest, StartsOnTheTopEdgeInsideTheWorld) {
    for (int i = 0; i < 20; ++i) {
        Coin* coin = Coin::create(1, 3);
        ASSERT_NE(coin, nullptr);
        EXPECT_FLOAT_EQ(coin->getPositionY(), engine::Director::getInstance()->getVisibleSize().height);
        EXPECT_GE(coin->getPositionX(), 0);
        EXPECT_LE(coin->getPositionX(), 960);
        EXPECT_GE(coin->GetGroundOffset(), 0);
        EXPECT_LT(coin->GetGroundOffset(), 20);
        // A coin that rests lower is drawn in front: offset 7.6 gives 20 - 7 = 13.
        EXPECT_EQ(coin->getLocalZOrder(), 20 - static_cast<int>(coin->GetGroundOffset()));
    }
    EXPECT_EQ(Coin::create(4, 6), nullptr);
}

TEST_F(CoinTest, FallsUnderGravityAndSpinsWithItsSideSpeed) {
    Coin* coin = AddCoin(1, 3, Vec2(480, 800), Vec2(32, 0));
    const int frames = 16;
    // Frame i, counted from 0, falls i * 150 / 4096 px, so 16 frames add up to 120 * 150 / 4096 =
    // 4.39 px. With gravity applied first it would be 4.98.
    step(frames);
    // Each frame moves by the speed of before the frame, then gravity acts.
    const float fall = 150 * kDt * kDt * frames * (frames - 1) / 2;
    EXPECT_NEAR(coin->getPositionY(), 800 - fall, 1e-3);
    EXPECT_NEAR(coin->getPositionX(), 480 + 32 * kDt * frames, 1e-3);
    EXPECT_NEAR(coin->GetCurSpeed().y, -150 * kDt * frames, 1e-3);
    EXPECT_NEAR(coin->getRotation(), 32 * 1.5f * kDt * frames, 1e-3);
}

TEST_F(CoinTest, BouncesOnTheGround) {
    struct sCase {
        float fall, side;
        bool lands, squashes;
    } cases[] = {
        {100, 0, true, false},    // bounces at about 35: lands, its roll being gone
        {100, 10, false, false},  // still rolling
        {200, 0, false, true},    // bounces at about 70: squashes
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.fall);
        SCOPED_TRACE(c.side);
        Coin* coin = CoinOverGround(480, Vec2(c.side, -c.fall));
        step(1);
        // The frame's gravity, 2.34, is added before the bounce keeps 35 %: 102.34 gives 35.8 and
        // 202.34 gives 70.8. Landing needs both a slow bounce and no side speed left.
        const float expected = 0.35f * (c.fall + 150 * kDt);
        EXPECT_NEAR(coin->GetCurSpeed().y, expected, 1e-3);
        EXPECT_FLOAT_EQ(coin->getPositionY(), kGround + coin->GetGroundOffset() + coin->GetRadius());
        EXPECT_EQ(coin->IsLand(), c.lands);
        EXPECT_EQ(coin->GetSquashNode()->getScaleX() != 1, c.squashes);
        if (c.squashes) {
            // The squash grows with the rebound speed above 60: 70.8 gives t = 0.057, so 1.217
            // wide and 0.883 high.
            const float t = (expected - 60) / 190;
            EXPECT_NEAR(coin->GetSquashNode()->getScaleX(), 1.2f + 0.3f * t, 1e-4);
            EXPECT_NEAR(coin->GetSquashNode()->getScaleY(), 0.9f - 0.3f * t, 1e-4);
            step(7);
            EXPECT_FLOAT_EQ(coin->GetSquashNode()->getScaleX(), 1);
        }
        coin->removeFromParent();
    }
}

TEST_F(CoinTest, GroundFrictionStopsTheRollWithoutTurningIt) {
    struct sCase {
        // One frame of friction takes off 3.125: 30 becomes 26.875, while 2 stops at 0 instead of
        // turning to -1.125.
        float side, after;
    } cases[] = {{30, 30 - 200 * kDt}, {-30, -30 + 200 * kDt}, {2, 0}, {-2, 0}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.side);
        Coin* coin = CoinOverGround(480, Vec2(c.side, -100));
        step(1);
        EXPECT_FLOAT_EQ(coin->GetCurSpeed().x, c.after);
        coin->removeFromParent();
    }
}

TEST_F(CoinTest, WallsTurnTheCoinAndHardHitsSquashIt) {
    // Walls return the full speed and set a coin of radius 10 back to 10 or 950. A hit at 59
    // leaves the shape alone, 60 starts the squash and 250 gives a stronger one.
    struct sCase {
        float x, speed;
        float scaleX, scaleY;
    } cases[] = {
        {10.5f, -59, 1, 1},
        {10.5f, -60, 0.9f, 1.1f},
        {949.5f, 60, 0.9f, 1.1f},
        {10.5f, -250, 0.8f, 1.3f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.speed);
        Coin* coin = AddCoin(1, 3, Vec2(c.x, 600), Vec2(c.speed, 0));
        step(1);
        EXPECT_FLOAT_EQ(coin->GetCurSpeed().x, -c.speed);
        EXPECT_FLOAT_EQ(coin->getPositionX(), c.speed < 0 ? 10 : 950);
        EXPECT_NEAR(coin->GetSquashNode()->getScaleX(), c.scaleX, 1e-5);
        EXPECT_NEAR(coin->GetSquashNode()->getScaleY(), c.scaleY, 1e-5);
        coin->removeFromParent();
    }
}

TEST_F(CoinTest, CeilingAndAttackOnlyOnceWhollyInsideTheWorld) {
    // Above the world and rising: the ceiling must not turn a coin that has not yet been wholly
    // inside.
    Coin* coin = AddCoin(1, 3, Vec2(480, 1000), Vec2(0, 100));
    step(2);
    EXPECT_GT(coin->GetCurSpeed().y, 0);
    EXPECT_FALSE(coin->IsEnterWorld());
    EXPECT_FALSE(coin->CanAttack());

    // At 888 the coin's top is at 898, inside 900. A speed of 200 would carry it to 891.1, so the
    // ceiling sets it to 890 and turns it.
    coin->setPosition(Vec2(480, 888));
    coin->SetSpeed(Vec2(0, 200), true);
    step(1);
    EXPECT_TRUE(coin->IsEnterWorld());
    EXPECT_TRUE(coin->CanAttack());
    EXPECT_FLOAT_EQ(coin->getPositionY(), 890);
    EXPECT_LT(coin->GetCurSpeed().y, 0);

    coin->SetFlag(COIN_FLAG_EATEN, false, nullptr);
    EXPECT_FALSE(coin->CanAttack());
}

TEST_F(CoinTest, DamageRaisesTheCoinThroughItsIds) {
    // Each id here takes 10 damage to pass: 25 raises 1 to 3 and leaves 5. What cannot be spent
    // stays on the coin, and one damaging call is one hit however many ids it climbs.
    struct sCase {
        const char* name;
        int start, max, damage;
        int level, left;
        long hits;
    } cases[] = {
        {"two ids and five kept", 1, 3, 25, 3, 5, 1},
        {"too little", 1, 3, 5, 1, 5, 1},
        {"at the top the rest stays", 1, 2, 25, 2, 15, 1},
        {"a missing id ends the climb", 7, 9, 100, 8, 90, 1},
        {"no damage", 1, 3, 0, 1, 0, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        Coin* coin = AddCoin(c.start, c.max, Vec2(480, 600));
        const int64_t hitsBefore = scene->GetHitCoinNum();
        coin->OnHurt(c.damage);
        EXPECT_EQ(coin->GetCoinCurLevel(), c.level);
        EXPECT_EQ(coin->GetDamage(), c.left);
        EXPECT_EQ(scene->GetHitCoinNum() - hitsBefore, c.hits);
        coin->removeFromParent();
    }
    Coin* coin = AddCoin(1, 3, Vec2(480, 600));
    coin->OnHurt(10);
    EXPECT_FLOAT_EQ(coin->GetRadius(), 12);
    ASSERT_EQ(coin->GetCollider().size(), 1u);
}

TEST_F(CoinTest, TheLevelUpBitRaisesOneIdBelowTheTop) {
    Coin* coin = AddCoin(1, 2, Vec2(480, 600));
    coin->SetFlag(COIN_FLAG_LEVEL_UP, false, nullptr);
    EXPECT_EQ(coin->GetCoinCurLevel(), 2);
    // At the top id the bit is still set but raises nothing, and no damage is booked.
    coin->SetFlag(COIN_FLAG_LEVEL_UP, false, nullptr);
    EXPECT_EQ(coin->GetCoinCurLevel(), 2);
    EXPECT_TRUE(coin->IsFlag(COIN_FLAG_LEVEL_UP));
    EXPECT_EQ(coin->GetDamage(), 0);
}

TEST_F(CoinTest, CatchPaysOnceWithTheBonusAndLeavesNextFrame) {
    struct sCase {
        float bonus;
        int64_t paid;
    } cases[] = {{0.5f, 16}, {0, 10}, {0.25f, 13}};
    // The pays fit 10 plus the bonus cut to a whole number plus one: 5 + 1 makes 16, 2 + 1 makes
    // 13, and without a bonus plain 10 is paid.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.bonus);
        Record()->m_fMoneyBonusPer = c.bonus;
        const int64_t before = Record()->m_llMoney;
        const int64_t dps = scene->GetCurDPS();
        Coin* coin = AddCoin(1, 3, Vec2(480, 600));
        // The id is kept because the pointer must not be used once the next frame has removed the
        // coin.
        const int id = coin->GetID();
        EXPECT_EQ(coin->OnCatch(), c.paid);
        EXPECT_TRUE(coin->IsCatch());
        EXPECT_EQ(coin->OnCatch(), 0);
        EXPECT_EQ(Record()->m_llMoney - before, c.paid);
        EXPECT_EQ(scene->GetCurDPS() - dps, c.paid);
        EXPECT_EQ(scene->GetCoinByID(id), coin);
        step(1);
        EXPECT_EQ(scene->GetCoinByID(id), nullptr);
    }
    // A bonus far past any reset prize holds the pay at the top of the money range.
    Record()->m_fMoneyBonusPer = 3e38f;
    // The pay has to be limited before it becomes an integer, since C++ leaves converting so large
    // a float undefined.
    EXPECT_EQ(AddCoin(1, 3, Vec2(480, 600))->OnCatch(), INT64_MAX);
}

TEST_F(CoinTest, CatchWaitsForItsDelay) {
    Coin* coin = AddCoin(1, 3, Vec2(480, 600));
    coin->SetCanBeCatchDelay(0.3f);
    EXPECT_EQ(coin->OnCatch(), 0);
    EXPECT_FALSE(coin->IsCatch());
    step(19);  // 0.297 s
    EXPECT_EQ(coin->OnCatch(), 0);
    // The twentieth frame reaches 0.3125 s and so passes the delay.
    step(1);
    EXPECT_EQ(coin->OnCatch(), 10);
}

TEST_F(CoinTest, BurnTicksThenClears) {
    Coin* coin = AddCoin(20, 21, Vec2(480, 800));
    Coin::FlagData burn{
        {COIN_DATA_BURN_COUNT, 3}, {COIN_DATA_BURN_INTERVAL, 0.5f}, {COIN_DATA_BURN_DAMAGE, 4}};
    coin->SetFlag(COIN_FLAG_BURNING, true, &burn);
    // Half a second is 32 frames, so each tick is checked one frame early and then on time. Id 20
    // needs more than 12 damage to rise, so the sum stays readable.
    const int damageAt[] = {4, 8, 12};
    for (int tick : damageAt) {
        step(31);
        EXPECT_EQ(coin->GetDamage(), tick - 4);
        step(1);
        EXPECT_EQ(coin->GetDamage(), tick);
    }
    EXPECT_FALSE(coin->IsFlag(COIN_FLAG_BURNING));
    step(64);
    EXPECT_EQ(coin->GetDamage(), 12);

    Coin* top = AddCoin(1, 2, Vec2(480, 800));
    Coin::FlagData strong{
        {COIN_DATA_BURN_COUNT, 3}, {COIN_DATA_BURN_INTERVAL, 0.5f}, {COIN_DATA_BURN_DAMAGE, 10}};
    top->SetFlag(COIN_FLAG_BURNING, true, &strong);
    // The first tick's 10 damage lifts the coin to its top id, and the burn ends with two ticks
    // unused.
    step(32);
    EXPECT_EQ(top->GetCoinCurLevel(), 2);
    EXPECT_FALSE(top->IsFlag(COIN_FLAG_BURNING));
}

TEST_F(CoinTest, AHeldCoinStaysAndIsReFiledAfterOutsideMoves) {
    Coin* coin = AddCoin(1, 3, Vec2(480, 600));
    step(1);
    coin->AddControl(1);
    const Vec2 held = coin->getPosition();
    step(4);
    EXPECT_EQ(coin->getPosition(), held);

    // A held coin moved from outside is not filed again at once but after a short wait, so the
    // grid still shows the old cell for three frames.
    coin->setPosition(100.0f, 300.0f);
    EXPECT_EQ(CoinsNear(Vec2(100, 300)), 0);
    step(3);  // 0.047 s
    EXPECT_EQ(CoinsNear(Vec2(100, 300)), 0);
    step(1);
    EXPECT_EQ(CoinsNear(Vec2(100, 300)), 1);
    EXPECT_EQ(CoinsNear(held), 0);

    coin->AddControl(-1);
    step(1);
    EXPECT_LT(coin->getPositionY(), 300);
}

TEST_F(CoinTest, HeldSpeedKeepsWritesUntilReleased) {
    Coin* coin = AddCoin(1, 3, Vec2(480, 600), Vec2(10, 0));
    coin->SetFlag(COIN_FLAG_SPEED_HELD, false, nullptr);
    // While held, writes go to a stored speed: set to (0, 50), then raised by (5, 0). Release puts
    // that in place of the old (10, 0).
    coin->SetSpeed(Vec2(0, 50), false);
    coin->AddSpeed(Vec2(5, 0), false);
    step(1);
    EXPECT_EQ(coin->GetCurSpeed(), Vec2(10, 0));  // no gravity while held
    coin->ResetFlag(COIN_FLAG_SPEED_HELD);
    EXPECT_EQ(coin->GetCurSpeed(), Vec2(5, 50));
}

TEST_F(CoinTest, FreezeSlowsTimeUntilItRunsOut) {
    Coin* coin = AddCoin(1, 3, Vec2(480, 800), Vec2(64, 0));
    // Half speed for 0.25 s: 1 px a frame becomes 0.5 for 16 frames, 8 px in all.
    coin->OnSpeedChange(0.5f, 0.25f);
    step(16);
    EXPECT_NEAR(coin->getPositionX(), 480 + 64 * kDt * 0.5f * 16, 1e-3);
    step(1);
    const float x = coin->getPositionX();
    step(1);
    EXPECT_NEAR(coin->getPositionX() - x, 64 * kDt, 1e-3);

    Coin* top = AddCoin(1, 2, Vec2(480, 800), Vec2(64, 0));
    top->OnSpeedChange(0.5f, 10);
    // Rising to the top id ends the slowing, though most of its 10 s remain.
    top->OnHurt(10);
    const float before = top->getPositionX();
    step(1);
    EXPECT_NEAR(top->getPositionX() - before, 64 * kDt, 1e-3);
}

TEST_F(CoinTest, BoardMarkCountsDown) {
    Coin* coin = AddCoin(1, 3, Vec2(480, 800));
    Coin::FlagData mark{{COIN_DATA_MARK_TIME, 0.25f}};
    coin->SetFlag(COIN_FLAG_BOARD_HIT, true, &mark);
    step(15);
    EXPECT_TRUE(coin->IsFlag(COIN_FLAG_BOARD_HIT));
    // The 16th frame completes 0.25 s, and the mark's data must go along with its bit.
    step(1);
    EXPECT_FALSE(coin->IsFlag(COIN_FLAG_BOARD_HIT));
    EXPECT_EQ(coin->GetFlagData(COIN_FLAG_BOARD_HIT), nullptr);
}

// While the tutorial runs, four coins in ten gather over the first placed tower of the first kind.
TEST_F(CoinTest, TutorialCoinsGatherOverTheFirstTower) {
    Record()->m_nGuidStep = 100;
    sTowerSaveInfo tower;
    tower.m_nTowerID = 101;
    SaveDataCenter::GetInstance()->GetAllTowerInfo()[1] = tower;
    int near = 0;
    // About 80 of 200 coins gather, and of the other 120 some 60 / 960 fall there by chance: about
    // 87 in all, between the limits 60 and 110.
    const int coins = 200;
    for (int i = 0; i < coins; ++i) {
        Coin* coin = Coin::create(1, 3);
        near += std::fabs(coin->getPositionX() - (480 - 100)) <= 30;
    }
    // About 40 % plus the few plain draws that fall there.
    EXPECT_GT(near, coins * 30 / 100);
    EXPECT_LT(near, coins * 55 / 100);
}

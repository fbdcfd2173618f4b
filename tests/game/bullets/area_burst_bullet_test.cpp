#include "bullet_test_support.h"

using engine::Vec2;

namespace {

// Shells fly 10 px a frame and reach an aim point 100 px away in their tenth frame.
const char* kRows = R"(
    <bullet id="1" type="2" res="Pic" explode="Once,Once,Once" explodePower="100" explodeRadius="40" explodeNum="3"
            explodeNextDelay="0.25" speed="640" explodeSpeed="64" collider="5" damage="1" bossDamage="7"/>
    <bullet id="2" type="9" res="Pic" explode="Once" explodePower="100" explodeRadius="40" explodeNum="1"
            speed="640" collider="5" damage="10"/>
    <bullet id="3" type="9" res="Pic" explode="Once" explodePower="100" explodeRadius="40" explodeNum="1"
            speed="640" collider="5" damage="1"/>
    <bullet id="4" type="3" res="Pic" freeze="Mark" freezePer="0.3" freezeTime="0.5" freezeRadius="60"
            speed="640" collider="5" damage="1" bossDamage="7"/>
    <bullet id="5" type="5" res="Once" coinSpeed="50" damage="1"/>
    <bullet id="6" type="2" res="Pic" explode="" explodeRadius="40" explodeNum="1" speed="640" collider="5"/>)";

}  // namespace

class AreaBurstTest : public BulletTest {
protected:
    void SetUp() override {
        BulletTest::SetUp();
        SetBullets(kRows);
    }
};

TEST_F(AreaBurstTest, ExplodeBurstsAtTheAimPointThenFliesOnAndEndsWithItsLastEffect) {
    const std::vector<Coin*> coins = AddStillCoins({Vec2(480, 510), Vec2(520, 500), Vec2(519, 500)});
    FakeBossThing* boss = AddBoss(Vec2(450, 510));  // its box beside the path, its centre in reach
    BulletBase* shell = Fire(1, Vec2(480, 400), Vec2(0, 1), Vec2(480, 500));
    const int shellId = shell->GetID();
    step(9);
    EXPECT_EQ(coins[0]->GetDamage(), 0);
    step(1);  // the aim point: first burst
    EXPECT_EQ(coins[0]->GetDamage(), 1);
    EXPECT_EQ(coins[1]->GetDamage(), 0);  // exactly on the radius
    EXPECT_EQ(coins[2]->GetDamage(), 1);
    EXPECT_EQ(boss->hurts, std::vector<int>{7});
    step(15);
    EXPECT_EQ(coins[0]->GetDamage(), 1);
    EXPECT_FLOAT_EQ(shell->getPositionY(), 515);  // flying on at 1 px a frame
    step(1);
    EXPECT_EQ(coins[0]->GetDamage(), 2);
    step(16);
    EXPECT_EQ(coins[0]->GetDamage(), 3);
    const float still = shell->getPositionY();
    step(15);
    EXPECT_TRUE(Alive(shellId));
    EXPECT_FLOAT_EQ(shell->getPositionY(), still);
    step(2);  // the third burst's effect has played its 0.25 s
    EXPECT_FALSE(Alive(shellId));
    EXPECT_EQ(coins[0]->GetDamage(), 3);
}

TEST_F(AreaBurstTest, ExplodeWithoutBurstEffectsEndsAtItsLastBurst) {
    BulletBase* shell = Fire(6, Vec2(480, 400), Vec2(0, 1), Vec2(480, 500));
    const int shellId = shell->GetID();
    step(10);
    EXPECT_FALSE(Alive(shellId));
}

TEST_F(AreaBurstTest, LikeRaisesEachCoinItHurtsByOneLevel) {
    struct Case {
        int bullet, level, levelAfter;
    };
    // Damage 10 rises a level by itself; at the top the level-up does nothing more.
    for (const Case& c : {Case{2, 2, 3}, Case{2, 1, 3}, Case{3, 1, 2}}) {
        Coin* coin = AddStillCoin(Vec2(480, 500), c.level);
        BulletBase* shell = Fire(c.bullet, Vec2(480, 400), Vec2(0, 1), Vec2(480, 500));
        const int shellId = shell->GetID();
        step(10);
        EXPECT_EQ(coin->GetCoinCurLevel(), c.levelAfter) << c.bullet << " " << c.level;
        step(17);
        EXPECT_FALSE(Alive(shellId));  // one burst, ended with its effect
        coin->removeFromParent();
    }
}

TEST_F(AreaBurstTest, FreezeSlowsCoinsByTheStoredScaleAndTopLevelCoinsBriefly) {
    Coin* slow = AddCoin(Vec2(470, 500), 1, Vec2(64, 0));
    Coin* top = AddCoin(Vec2(490, 500), 2, Vec2(64, 0));
    top->OnHurt(9);                                 // one more hit raises it to its highest level
    FakeBossThing* boss = AddBoss(Vec2(430, 500));  // beside the path, in reach
    BulletBase* shell = Fire(4, Vec2(480, 400), Vec2(0, 1), Vec2(480, 500));
    const int shellId = shell->GetID();
    step(10);  // frozen: the mark comes on the effect's second frame, 0.125 s on
    EXPECT_EQ(slow->GetDamage(), 0);
    step(8);
    EXPECT_EQ(slow->GetDamage(), 1);
    EXPECT_EQ(top->GetCoinCurLevel(), 3);
    EXPECT_EQ(boss->hurts, std::vector<int>{7});
    auto stepX = [](Coin* coin) {
        const float x = coin->getPositionX();
        step(1);
        return coin->getPositionX() - x;
    };
    EXPECT_NEAR(stepX(slow), 0.7f, 1e-4);  // "freezePer" 0.3 leaves a time scale of 0.7
    EXPECT_NEAR(stepX(top), 0.7f, 1e-4);
    step(13);  // 0.2 s after the hit
    EXPECT_NEAR(stepX(top), 1.0f, 1e-4);
    EXPECT_NEAR(stepX(slow), 0.7f, 1e-4);
    step(2);
    EXPECT_FALSE(Alive(shellId));  // the effect has ended
}

TEST_F(AreaBurstTest, WaveHitsTheBandFromItsHeightToTheTopOfTheScreenInOneFrame) {
    const std::vector<Coin*> coins = AddStillCoins({Vec2(200, 299), Vec2(300, 300), Vec2(400, 880)});
    FakeBossThing* boss = AddBoss(Vec2(600, 700));
    FakeBossThing* below = AddBoss(Vec2(600, 200));
    BulletBase* wave = Fire(5, Vec2(480, 300), Vec2(0, 1));
    const int waveId = wave->GetID();
    step(1);
    EXPECT_FALSE(Alive(waveId));
    EXPECT_EQ(coins[0]->GetDamage(), 0);
    EXPECT_EQ(coins[1]->GetDamage(), 1);
    EXPECT_EQ(coins[2]->GetDamage(), 1);
    EXPECT_EQ(boss->hurts, std::vector<int>{1});  // the coin damage
    EXPECT_TRUE(below->hurts.empty());
}

/*
 * Follows the lightning tower as it charges, scans for coins until each bullet entry has one and
 * then fires all entries at once. It also checks which coins a scan accepts and what happens when
 * a found coin leaves the scene before the shot.
 */
#include "world/tower_lightning.h"
#include "tower_test_support.h"

using engine::Vec2;

class LightningTest : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        tower = AddTower<TowerLightning>(6);
        ASSERT_NE(tower, nullptr);
    }
    TowerLightning* tower = nullptr;
};

TEST_F(LightningTest, ChargesAfterPreparingAndFiresOnceEveryEntryHasACoin) {
    Coin* a = AddCoin(1, 3, Vec2(480, 700));
    // Two coins for three entries, so the first scan cannot complete the charge.
    Coin* b = AddCoin(1, 3, Vec2(500, 650));
    // 0.5 s of waiting, then "zhunbei", then the first scan at once.
    for (int frame = 0; frame < 40 && tower->GetState() != TOWER_STATE_CHARGE; ++frame) step(1);
    ASSERT_EQ(tower->GetState(), TOWER_STATE_CHARGE);
    step(1);
    ASSERT_EQ(tower->GetFoundCoins().size(), 2u);
    EXPECT_TRUE(scene->GetAllBullet().empty());
    // The next scan finds the first coin again: three coins for three entries.
    const int frames = FramesToFirstBullet(10);
    // The second scan comes after detectTimeCD, 0.1 s or 6.4 frames.
    EXPECT_NEAR(frames, 0.1f * 64, 1);
    EXPECT_EQ(scene->GetAllBullet().size(), 3u);
    EXPECT_EQ(tower->GetState(), TOWER_STATE_ATTACK);
    EXPECT_TRUE(tower->GetFoundCoins().empty());
    (void)a;
    (void)b;
}

TEST_F(LightningTest, OnlyFreeFlyingCoinsInsideTheConeAreAttackable) {
    // The cone opens from pos1 at (480, 300) with 30 degrees to each side. An offset of (150, 300)
    // lies at 26.6 degrees and passes; (300, 300) lies at 45 and fails on its angle alone, being
    // 424 away within a radius of 600.
    struct sCase {
        const char* name;
        Vec2 at;
        int maxId;
        void (*prepare)(Coin*);
        bool attackable;
    } cases[] = {
        {"straight above", Vec2(480, 600), 3, nullptr, true},
        {"inside the half angle", Vec2(480 + 150, 300 + 300), 3, nullptr, true},
        {"outside the half angle", Vec2(480 + 300, 300 + 300), 3, nullptr, false},
        {"at its highest id", Vec2(480, 600), 1, nullptr, false},
        {"held", Vec2(480, 600), 3, [](Coin* c) { c->AddControl(1); }, false},
        {"already linked", Vec2(480, 600), 3,
         [](Coin* c) { c->SetFlag(COIN_FLAG_LIGHTNING, false, nullptr); }, false},
    };
    for (const sCase& c : cases) {
        Coin* coin = AddCoin(1, c.maxId, c.at);
        step(1);
        if (c.prepare) c.prepare(coin);
        EXPECT_EQ(tower->IsCoinAttactable(coin), c.attackable) << c.name;
        coin->removeFromParent();
    }
    // Tower 7 has no bullet entries, so it refuses even a coin straight above it.
    TowerLightning* empty = AddTower<TowerLightning>(7);
    Coin* coin = AddCoin(1, 3, Vec2(480, 600));
    step(1);
    EXPECT_FALSE(empty->IsCoinAttactable(coin));
}

TEST_F(LightningTest, FrameEventsFireNothingAndAGoneCoinDrawsNoBullet) {
    Coin* a = AddCoin(1, 3, Vec2(480, 700));
    Coin* b = AddCoin(1, 3, Vec2(480, 650));
    step(1);
    tower->SetState(TOWER_STATE_CHARGE);
    step(1);
    ASSERT_EQ(tower->GetFoundCoins().size(), 2u);
    // The entries name "fire" as their event, yet this tower ignores it; only Fire makes its
    // bullets.
    tower->GetArmature()->getAnimation()->debugEmitFrameEvent("fire");
    EXPECT_TRUE(scene->GetAllBullet().empty());
    // The coin goes after the scan has recorded it, so Fire meets two found coins, one of them
    // gone, and makes a single bullet.
    a->removeFromParent();
    tower->Fire("");
    EXPECT_EQ(scene->GetAllBullet().size(), 1u);
    (void)b;
}

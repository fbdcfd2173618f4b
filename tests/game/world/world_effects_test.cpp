/*
 * Checks which picture and effect nodes coins and bases carry as their state changes, and which
 * messages taps send to the battle window. The base fixture first starts the scene with tables
 * that name no pictures; this one then loads a particle file and tables that name one, so objects
 * created afterwards get pictures. Tests change a coin's place, flags, speed or life, step a frame
 * where the change is made by the update, and then look for nodes by tag, parent and visibility.
 */
#include <string>
#include <vector>

#include "effects/particle_manager.h"
#include "ui/ui_manager.h"
#include "ui/wnd_base.h"
#include "world/base.h"
#include "world/coin.h"
#include "world/coin_box.h"
#include "world_test_support.h"

using engine::Vec2;

namespace {

// A battle window that only records its messages.
class MessageWnd : public WndBase {
public:
    int GetWndType() const override { return WND_BATTLE; }
    void OnMsg(const std::string& name, int a, int b) override {
        messages.push_back(name + " " + std::to_string(a) + " " + std::to_string(b));
    }
    std::vector<std::string> messages;
};

}  // namespace

// The world's pictures and effects, from a small effect file whose entries all show a 4 x 4 picture.
class WorldEffectsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The base fixture searches another folder; the picture named by the entries below is
        // looked up under this root.
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_TEST_FIXTURES_DIR});
        std::string entries;
        for (const char* id : {"Pic", "shadow1", "fire_effect", "freezeFront", "freezeBack", "spark"})
            entries += std::string("<Particle id=\"") + id +
                       "\" type=\"fram\"><Fram res=\"effects/spark.png\"/></Particle>";
        SetTable("WorldParticles.xml", entries);
        ASSERT_TRUE(ParticleManager::GetInstance()->Create("Config/WorldParticles.xml"));
        SetTable("CoinConfig.xml", R"(<coin id="1" res="Pic" money="10" life="10" radius="10"/>
                                     <coin id="2" res="Pic" money="20" life="10" radius="12"/>)");
        SetTable("BaseConfig.xml", R"(<base id="1" x="-100" y="200" res="Pic" collider="-40,-20,80,60"/>)");
        // The tables are read again because the base SetUp has already loaded the earlier rows.
        ReloadTables();
    }
};

TEST_F(WorldEffectsTest, ShadowFollowsALowCoinOnTheGround) {
    Coin* coin = AddCoin(1, 2, Vec2(300, 400));
    ASSERT_NE(coin->GetPicture(), nullptr);
    EXPECT_EQ(coin->GetPicture()->getParent(), coin);
    step(1);
    EXPECT_EQ(coin->GetShadow(), nullptr);
    coin->setPosition(Vec2(300, 140));
    step(1);
    engine::Node* shadow = coin->GetShadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getParent(), coin->getParent());
    EXPECT_EQ(shadow->getLocalZOrder(), -1);
    EXPECT_TRUE(shadow->isVisible());
    const float ground = kGround + coin->GetGroundOffset();
    EXPECT_EQ(shadow->getPosition(), Vec2(300, ground));
    // The scale falls evenly with height over the ground, reaching 0 at 150: a height of 30 gives
    // 1 - 30 / 150 = 0.8. The height is read back from the coin, as the step may have moved it.
    EXPECT_NEAR(shadow->getScale(), 1 - (coin->getPositionY() - ground) / 150, 1e-3);
    coin->setPosition(Vec2(300, 400));
    step(1);
    // A coin that rises again keeps its shadow node, hidden, so GetShadow being non-null does not
    // mean that a shadow is seen.
    EXPECT_FALSE(shadow->isVisible());
    // The shadow leaves its layer with the coin.
    coin->removeFromParent();
    engine::Director::getInstance()->drainAutoreleasePoolForTest();
    EXPECT_EQ(SubLayer(MAIN_LAYER_COIN)->getChildrenCount(), 0);
}

TEST_F(WorldEffectsTest, StatusEffectsComeAndGoWithTheirBits) {
    Coin* coin = AddCoin(1, 2, Vec2(300, 600));
    Coin::FlagData burn{
        {COIN_DATA_BURN_COUNT, 5}, {COIN_DATA_BURN_INTERVAL, 1.0f}, {COIN_DATA_BURN_DAMAGE, 1}};
    coin->SetFlag(COIN_FLAG_BURNING, true, &burn);
    Coin::FlagData link{{COIN_DATA_PARTICLE, std::string("spark")}};
    coin->SetFlag(COIN_FLAG_LIGHTNING, true, &link);
    EXPECT_NE(coin->GetPicture()->getChildByTag(Coin::kTagBurning), nullptr);
    EXPECT_NE(coin->GetPicture()->getChildByTag(Coin::kTagLightning), nullptr);
    coin->OnSpeedChange(0.5f, 1);
    engine::Node* front = coin->GetPicture()->getChildByTag(Coin::kTagFreezeFront);
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(front->isVisible());

    // A new picture for the next id carries the running effects again.
    coin->OnHurt(5);
    // Two hits of 5 use up the life of 10 and turn id 1 into id 2, the highest this coin may
    // reach. Effects hang on the picture, which is replaced here, so node pointers fetched earlier
    // must be looked up again.
    coin->OnHurt(5);
    ASSERT_EQ(coin->GetCoinCurLevel(), 2);
    EXPECT_EQ(coin->GetPicture()->getChildByTag(Coin::kTagBurning), nullptr);  // cleared at the top id
    EXPECT_NE(coin->GetPicture()->getChildByTag(Coin::kTagLightning), nullptr);
    front = coin->GetPicture()->getChildByTag(Coin::kTagFreezeFront);
    EXPECT_TRUE(front && !front->isVisible());  // the freeze ended at the top id

    coin->ResetFlag(COIN_FLAG_LIGHTNING);
    EXPECT_EQ(coin->GetPicture()->getChildByTag(Coin::kTagLightning), nullptr);
}

TEST_F(WorldEffectsTest, SquashMovesThePictureUnderTheSquashNode) {
    // One frame moves the coin by 100 / 64 = 1.5625, from 10.5 to about 8.94. With radius 10 it
    // then crosses the world's left edge at 0, and the impact sets off the squash.
    Coin* coin = AddCoin(1, 2, Vec2(10.5f, 600), Vec2(-100, 0));
    coin->setRotation(30);
    step(1);
    EXPECT_EQ(coin->GetPicture()->getParent(), coin->GetSquashNode());
    // The two turns cancel out, so the squash node adds no visible turn of its own.
    EXPECT_FLOAT_EQ(coin->GetSquashNode()->getRotation(), -coin->GetPicture()->getRotation());
}

TEST_F(WorldEffectsTest, BasePictureFollowsTheLock) {
    Base* base = Base::CreateBase(1);
    SubLayer(MAIN_LAYER_BASE)->addChild(base);
    ASSERT_NE(base->GetPicture(), nullptr);
    base->OnLock();
    EXPECT_FALSE(base->GetPicture()->isVisible());
    base->OnUnLock();
    EXPECT_TRUE(base->GetPicture()->isVisible());
}

TEST_F(WorldEffectsTest, EveryTapOnAFullFieldShakesTheBattlePanel) {
    MessageWnd* hud = nullptr;
    // The creator writes the new window into hud by reference; it must be set before ShowWndByType
    // asks for the window.
    UIManager::GetInstance()->SetCreatorForTest(WND_BATTLE, [&hud] {
        hud = engine::create<MessageWnd>(WndSpec{WND_BATTLE, "", 0, false, nullptr});
        return hud;
    });
    UIManager::GetInstance()->SetCanvas(scene);
    ASSERT_GE(UIManager::GetInstance()->ShowWndByType(WND_BATTLE), 0);
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(scene->GetCoinBox(), nullptr);
    engine::testing::tap(300, 300);  // three of five places
    engine::testing::tap(300, 300);  // inside the cooldown
    EXPECT_TRUE(hud->messages.empty());
    // 13 frames are 13/64 s, about 0.2 s, enough to outlast the cooldown.
    step(13);
    engine::testing::tap(300, 300);  // fills the field
    engine::testing::tap(300, 300);
    step(1);
    engine::testing::tap(300, 300);
    // The tap that takes the last two places sends nothing. Each of the two taps after it sends
    // one message, even the first, which follows at once without waiting for the cooldown.
    EXPECT_EQ(hud->messages, (std::vector<std::string>{" 0 0", " 0 0"}));
}

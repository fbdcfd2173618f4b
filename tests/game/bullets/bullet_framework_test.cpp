#include <functional>

#include "bullet_test_support.h"

using engine::Vec2;

namespace {

const char* kAllKinds = R"(
    <bullet id="1" type="1" res="Pic" speed="600" coinSpeed="200" collider="12" damage="5" bossDamage="10"/>
    <bullet id="4" type="4" res="Pic" speed="550" splitNum="1" collider="12" damage="4"/>
    <bullet id="7" type="7" res="Pic" speed="500" collider="12" damage="6"/>
    <bullet id="10" type="10" res="Pic" speed="550" collider="12" damage="4"/>
    <bullet id="20" type="20" res="Pic" speed="600" collider="12" range="300"/>
    <bullet id="21" type="21" res="Pic,Pic,Pic" minSpeed="100" maxSpeed="300" collider="18"/>
    <bullet id="22" type="22" res="Pic"/>)";

}  // namespace

using FrameworkTest = BulletTest;

TEST_F(FrameworkTest, CreatesTheClassOfEachTypeAndNothingForUnknownIdsOrTypes) {
    SetBullets(kAllKinds);
    struct Case {
        int id;
        std::function<bool(BulletBase*)> isKind;
    };
    const Case cases[] = {
        {1,
         [](BulletBase* b) { return dynamic_cast<BulletGeneral*>(b) && !dynamic_cast<BulletFireBall*>(b); }},
        {4, [](BulletBase* b) { return dynamic_cast<BulletSplit*>(b) != nullptr; }},
        {7, [](BulletBase* b) { return dynamic_cast<BulletFollow*>(b) != nullptr; }},
        {10, [](BulletBase* b) { return dynamic_cast<BulletFireBall*>(b) != nullptr; }},
        {20, [](BulletBase* b) { return dynamic_cast<BulletPass*>(b) != nullptr; }},
        {21, [](BulletBase* b) { return dynamic_cast<BulletAnimal*>(b) != nullptr; }},
    };
    for (const Case& c : cases) {
        BulletBase* bullet = Fire(c.id, Vec2(480, 400), Vec2(0, 1), Vec2(480, 800));
        ASSERT_NE(bullet, nullptr) << c.id;
        EXPECT_TRUE(c.isKind(bullet)) << c.id;
        EXPECT_EQ(bullet->GetType(), THING_BULLET);
        EXPECT_EQ(bullet->getParent(), SubLayer(MAIN_LAYER_BULLET)) << c.id;
        EXPECT_EQ(scene->GetAllBullet().count(bullet->GetID()), 1u) << c.id;
    }
    const int before = BulletCount();
    for (int id : {0, 3, 22}) EXPECT_EQ(Fire(id, Vec2(480, 400), Vec2(0, 1)), nullptr) << id;
    EXPECT_EQ(BulletCount(), before);
}

TEST_F(FrameworkTest, BossDamageTakesTheBonusAndCoinDamageDoesNot) {
    SetBullets(kAllKinds);
    Record()->m_fDamageBonusPer = 0.25f;
    FakeBossThing* boss = AddBoss(Vec2(480, 420));
    Coin* coin = AddCoin(Vec2(200, 420), 1);
    step(1);
    BulletBase* shot = Fire(1, Vec2(480, 400), Vec2(0, 1));
    const int shotId = shot->GetID();
    EXPECT_EQ(shot->GetBossDamage(), 12);  // 12.5 truncated
    step(1);
    EXPECT_EQ(boss->hurts, std::vector<int>{12});
    EXPECT_FALSE(Alive(shotId));

    Fire(1, Vec2(200, 400), Vec2(0, 1));
    step(1);
    EXPECT_EQ(coin->GetDamage(), 5);
}

TEST_F(FrameworkTest, OnlyTheLowestIdOfOverlappingBossThingsIsHurt) {
    SetBullets(kAllKinds);
    FakeBossThing* first = AddBoss(Vec2(480, 420));
    FakeBossThing* second = AddBoss(Vec2(485, 420));
    FakeBossThing* closed = AddBoss(Vec2(480, 410));
    closed->attackable = false;
    Fire(1, Vec2(480, 400), Vec2(0, 1));
    step(1);
    EXPECT_EQ(first->hurts.size(), 1u);
    EXPECT_TRUE(second->hurts.empty());
    EXPECT_TRUE(closed->hurts.empty());
}

TEST_F(FrameworkTest, LeavingTheWorldEndsTheShotBeforeItsHitTest) {
    SetBullets(kAllKinds);
    // The boss stands past the world's top edge, where the shot arrives and leaves in the same frame.
    FakeBossThing* boss = AddBoss(Vec2(480, 930));
    BulletBase* shot = Fire(1, Vec2(480, 905), Vec2(0, 1));
    const int shotId = shot->GetID();
    step(1);
    EXPECT_FALSE(Alive(shotId));
    EXPECT_TRUE(boss->hurts.empty());
}

TEST_F(FrameworkTest, SoundIndexesOutsideTheListPlayNothing) {
    SetBullets(R"(<bullet id="1" type="1" res="Pic" sound="boom"/>)");
    BulletBase* shot = Fire(1, Vec2(480, 400), Vec2(0, 1));
    for (int index : {-1, 1, 5}) shot->PlaySoundEffect(index);  // must not read past the list
    SUCCEED();
}

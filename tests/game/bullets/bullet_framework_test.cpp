/*
 * These tests check what the bullet kinds share: creation from a table row, damage values, the
 * choice of target, the end at the world's edge and tolerance of absent resources. A test loads
 * its rows with SetBullets and then calls Fire, which has the factory build the bullet and put it
 * into a layer and the scene's bullet map before it is given its position. After that step runs
 * whole frames of 1/64 s, in which the bullet moves, tests for hits and may end. Rows must be
 * loaded before Fire, and whether a bullet has ended is asked of the scene by id.
 */
#include "bullet_test_support.h"

using engine::Vec2;

namespace {

// One row for each type under test. Type 22 is there on purpose without a class to build, and row
// 999 names row 1 as its target, so that row has to stay in the table.
const char* kAllKinds = R"(
    <bullet id="1" type="1" res="Pic" speed="600" coinSpeed="200" collider="12" damage="5" bossDamage="10"/>
    <bullet id="4" type="4" res="Pic" speed="550" splitNum="1" collider="12" damage="4"/>
    <bullet id="7" type="7" res="Pic" speed="500" collider="12" damage="6"/>
    <bullet id="10" type="10" res="Pic" speed="550" collider="12" damage="4"/>
    <bullet id="20" type="20" res="Pic" speed="600" collider="12" range="300"/>
    <bullet id="21" type="21" res="Pic,Pic,Pic" minSpeed="100" maxSpeed="300" collider="18"/>
    <bullet id="22" type="22" res="Pic"/>
    <bullet id="102" type="2" res="Pic" explodeNum="1" speed="100"/>
    <bullet id="103" type="3" res="Pic" speed="100"/>
    <bullet id="105" type="5" res="Pic"/>
    <bullet id="106" type="6" res="Pic" speed="100"/>
    <bullet id="108" type="8" res="Pic" speed="100" attackNum="1"/>
    <bullet id="109" type="9" res="Pic" speed="100"/>
    <bullet id="111" type="11" res="Pic" speed="100"/>
    <bullet id="112" type="12" res="Pic" speed="100"/>
    <bullet id="113" type="13" res="Pic" speed="100" posIDList="1"/>
    <bullet id="114" type="14" bulletID="1" time="5" num="1" angle="0"/>
    <bullet id="115" type="15" res="Pic" time="1" collider="-5,0,10,100"/>
    <bullet id="116" type="16" res="Pic,Pic"/>
    <bullet id="117" type="17" res="Pic" splitTime="1" splitHeight="300"/>
    <bullet id="119" type="19" res="Pic" explodeTime="1"/>
    <bullet id="999" type="999" targetBulletID="1" param="1,2"/>
    <bullet id="1000" type="1000" res="Pic" time="1" collider="10"/>)";

// True for subclasses of T as well, as dynamic_cast accepts them. That is why the cases for ids 1
// and 102 also rule out BulletFireBall and BulletLike: without this, a fire ball built for type 1
// could go unnoticed.
template <class T>
bool Is(BulletBase* bullet) {
    return dynamic_cast<T*>(bullet) != nullptr;
}

}  // namespace

using FrameworkTest = BulletTest;

TEST_F(FrameworkTest, CreatesTheClassOfEachTypeAndNothingForUnknownIdsOrTypes) {
    SetBullets(kAllKinds);
    struct Case {
        int id;
        // A plain function pointer, which takes both an instance of Is and a lambda without
        // captures.
        bool (*isKind)(BulletBase*);
        int subLayer;
    };
    const Case cases[] = {
        {1, [](BulletBase* b) { return Is<BulletGeneral>(b) && !Is<BulletFireBall>(b); }, MAIN_LAYER_BULLET},
        {102, [](BulletBase* b) { return Is<BulletExplode>(b) && !Is<BulletLike>(b); }, MAIN_LAYER_BULLET},
        {103, Is<BulletFreeze>, MAIN_LAYER_BULLET},
        {4, Is<BulletSplit>, MAIN_LAYER_BULLET},
        {105, Is<BulletWave>, MAIN_LAYER_BULLET},
        {106, Is<BulletVortex>, MAIN_LAYER_BULLET},
        {7, Is<BulletFollow>, MAIN_LAYER_BULLET},
        {108, Is<BulletArrow>, MAIN_LAYER_ARROW},
        {109, Is<BulletLike>, MAIN_LAYER_BULLET},
        {10, Is<BulletFireBall>, MAIN_LAYER_BULLET},
        {111, Is<BulletBubble>, MAIN_LAYER_BULLET},
        {112, Is<BulletBoard>, MAIN_LAYER_BULLET},
        {113, Is<BulletWord>, MAIN_LAYER_BULLET},
        {114, Is<BulletShotGun>, MAIN_LAYER_BULLET},
        {115, Is<BulletLaser>, MAIN_LAYER_BULLET},
        {116, Is<BulletLightning>, MAIN_LAYER_BULLET},
        {117, Is<BulletSplitLine>, MAIN_LAYER_BULLET},
        {119, Is<BulletProduce>, MAIN_LAYER_BULLET},
        {20, Is<BulletPass>, MAIN_LAYER_BULLET},
        {21, Is<BulletAnimal>, MAIN_LAYER_BULLET},
        {999, Is<BulletDelay>, MAIN_LAYER_BULLET},
        {1000, Is<BulletXiChenQi>, MAIN_LAYER_EFFECT},
    };
    for (const Case& c : cases) {
        BulletBase* bullet = Fire(c.id, Vec2(480, 400), Vec2(0, 1), Vec2(480, 800));
        ASSERT_NE(bullet, nullptr) << c.id;
        EXPECT_TRUE(c.isKind(bullet)) << c.id;
        EXPECT_EQ(bullet->GetType(), THING_BULLET);
        // The parent shows the sub-layer that creation chose, since Fire itself only sets the
        // position. The arrow and the type 1000 bullet are the two that leave the ordinary bullet
        // layer.
        EXPECT_EQ(bullet->getParent(), SubLayer(c.subLayer)) << c.id;
        EXPECT_EQ(scene->GetAllBullet().count(bullet->GetID()), 1u) << c.id;
    }
    const int before = BulletCount();
    // Ids 0 and 9999 have no row; 22 has a row but a type without a class. The unchanged count
    // then shows that a failed creation leaves nothing behind in the scene.
    for (int id : {0, 9999, 22}) EXPECT_EQ(Fire(id, Vec2(480, 400), Vec2(0, 1)), nullptr) << id;
    EXPECT_EQ(BulletCount(), before);
}

TEST_F(FrameworkTest, BossDamageTakesTheBonusAndCoinDamageDoesNot) {
    SetBullets(kAllKinds);
    // The bonus has to be in the record before the shot is fired: 10 * (1 + 0.25) = 12.5, cut to
    // 12. The coin below takes the plain 5.
    Record()->m_fDamageBonusPer = 0.25f;
    FakeBossThing* boss = AddBoss(Vec2(480, 420));
    Coin* coin = AddCoin(Vec2(200, 420), 1);
    step(1);
    BulletBase* shot = Fire(1, Vec2(480, 400), Vec2(0, 1));
    // Alive looks the scene up by id, so the check after the hit does not have to touch the bullet
    // pointer.
    const int shotId = shot->GetID();
    EXPECT_EQ(shot->GetBossDamage(), 12);  // 12.5 truncated
    step(1);
    EXPECT_EQ(boss->hurts, std::vector<int>{12});
    EXPECT_FALSE(Alive(shotId));

    Fire(1, Vec2(200, 400), Vec2(0, 1));
    step(1);
    EXPECT_EQ(coin->GetDamage(), 5);
    // A bonus far past any reset prize holds the boss damage at the top of its range.
    Record()->m_fDamageBonusPer = 3e38f;
    // The product is far beyond int, and converting such a float to int is undefined in C++, so
    // the value has to be limited before the conversion.
    EXPECT_EQ(Fire(1, Vec2(480, 400), Vec2(0, 1))->GetBossDamage(), INT32_MAX);
}

TEST_F(FrameworkTest, OnlyTheLowestIdOfOverlappingBossThingsIsHurt) {
    SetBullets(kAllKinds);
    // The shot moves to about y = 409 in its first frame, inside the boxes of all three things.
    // The first, created before the others, takes the hit alone; the closed one refuses through
    // CanAttack.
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
    // At 600 px/s the shot moves 9.375 px to y = 914.4, above the world's height of 900 and inside
    // the boss's box, which starts at 910. If the hit test ran before the check for the edge, the
    // boss would be hurt.
    BulletBase* shot = Fire(1, Vec2(480, 905), Vec2(0, 1));
    const int shotId = shot->GetID();
    step(1);
    EXPECT_FALSE(Alive(shotId));
    EXPECT_TRUE(boss->hurts.empty());
}

TEST_F(FrameworkTest, SoundIndexesOutsideTheListPlayNothing) {
    SetBullets(R"(<bullet id="1" type="1" res="Pic" sound="boom"/>)");
    BulletBase* shot = Fire(1, Vec2(480, 400), Vec2(0, 1));
    // The list holds one name, so 0 is the one valid index. The three values lie before it, just
    // past the end and well past it.
    for (int index : {-1, 1, 5}) shot->PlaySoundEffect(index);  // must not read past the list
    SUCCEED();
}

TEST_F(FrameworkTest, KindsWithoutPicturesOrEffectsStillFlyAndEnd) {
    // Every id the rows name is unknown to the effect library.
    SetBullets(R"(
        <bullet id="201" type="1" res="none" speed="640" collider="5" damage="1"/>
        <bullet id="202" type="2" res="none" explode="none" explodeNum="2" explodeRadius="40" speed="640" collider="5"/>
        <bullet id="203" type="3" res="none" freeze="none" freezeRadius="40" speed="640" collider="5" damage="1"/>
        <bullet id="206" type="6" res="none" explode="none" afterExplode="none" radius="40" time="0.25" speed="640" collider="5"/>
        <bullet id="208" type="8" res="none" speed="640" collider="5" damage="1" attackNum="1" startY="-10" wallTime="0"/>
        <bullet id="211" type="11" res="none" speed="640" targetSpeed="640" collider="5" time="0.1"/>
        <bullet id="212" type="12" res="none" boardRes="none" speed="640" time="0.25" boardCollider="-20,-5,40,10"/>
        <bullet id="213" type="13" res="none" explode="none" speed="640" posIDList="77" collider="5"/>
        <bullet id="215" type="15" res="none" time="0.25" collider="-5,0,10,50"/>
        <bullet id="219" type="19" res="none" explodeRes="none" explodeTime="0.1" bulletID="201" num="2" angle="20"/>)");
    Coin* coin = AddStillCoin(Vec2(480, 480));
    // Undoes the hold that AddStillCoin placed, so that kinds which capture free coins can take
    // this one on their way.
    coin->AddControl(-1);
    for (int id : {201, 202, 203, 206, 208, 211, 212, 213, 215, 219}) {
        BulletBase* bullet = Fire(id, Vec2(480, 400), Vec2(0, 1), Vec2(480, 500));
        ASSERT_NE(bullet, nullptr) << id;
        const int bulletId = bullet->GetID();
        // 120 frames are 1.875 s. A shot at 640 px/s crosses the 900 px of the world in 90 frames,
        // and the longest time given in the rows is 0.25 s, so a bullet still alive here is stuck
        // waiting for a picture or an effect.
        step(120);
        EXPECT_FALSE(Alive(bulletId)) << id;
    }
}

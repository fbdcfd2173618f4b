#include "../bullets/bullet_test_support.h"
#include "tower_test_support.h"
#include "world/bullets/bullet_satellite.h"

using engine::Vec2;

// Drone 18: armature "sat" ("gongji" 60 frames with "zidan" at frame 30), attack time 0.5 s, 200 px/s, 10 s
// of life, 0.5 s at the waiting point, a new target after 3 s; it fires bullet 1.
class SatelliteTest : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        SetTable("BulletConfig.xml", R"(
            <bullet id="1" type="1" res="" speed="0" collider="5" damage="1"/>
            <bullet id="18" type="18" res="sat" attackCD="0.5" speed="200" distanceToCircleEdge="20" time="10"
                    fireBulletID="1" idlePosStayTime="0.5" findNextTargetTime="3"/>)");
        ASSERT_TRUE(DataCenter::GetInstance()->LoadBulletConfig(false));
        drone = dynamic_cast<BulletSatellite*>(BulletBase::CreateBullet(18, Vec2::ZERO, Vec2::ZERO));
        ASSERT_NE(drone, nullptr);
        drone->setPosition(Vec2(100, 100));
        drone->SetIdlePos(Vec2(100, 300));
        drone->SetState(BulletSatellite::STATE_FLY_TO_IDLE);
    }

    FakeBossThing* AddBoss(Vec2 at, int type = BOSS_THING_DEFAULT, bool attackable = true) {
        FakeBossThing* boss = FakeBossThing::create(type);
        boss->attackable = attackable;
        SubLayer(MAIN_LAYER_BOSS)->addChild(boss);
        boss->setPosition(at);
        return boss;
    }

    // Steps until the drone is in the state, at most the frames; false when it never gets there.
    bool StepUntil(int state, int most) {
        for (int frame = 0; frame < most; ++frame) {
            if (drone->GetState() == state) return true;
            step(1);
        }
        return drone->GetState() == state;
    }

    int FiredShots() { return static_cast<int>(scene->GetAllBullet().size()) - 1; }

    BulletSatellite* drone = nullptr;
};

TEST_F(SatelliteTest, FliesToItsWaitingPointWaitsAndSearchesUntilABossAppears) {
    EXPECT_NEAR(drone->GetArmature()->getAnimation()->getSpeedScale(), 2.0f, 1e-5f);
    ASSERT_TRUE(StepUntil(BulletSatellite::STATE_WAIT, 70));
    EXPECT_EQ(drone->getPosition(), Vec2(100, 300));
    ASSERT_TRUE(StepUntil(BulletSatellite::STATE_SEARCH, 40));
    step(20);
    EXPECT_EQ(drone->GetState(), BulletSatellite::STATE_SEARCH);  // nothing to attack yet
    FakeBossThing* boss = AddBoss(Vec2(400, 600));
    step(1);
    EXPECT_EQ(drone->GetTargetID(), boss->GetID());
    EXPECT_EQ(drone->GetState(), BulletSatellite::STATE_APPROACH);
    // Its place lies on the circle of the box's side plus 20 around the boss.
    EXPECT_NEAR(drone->GetTargetPos(false).distance(boss->getPosition()), 60, 0.01f);
}

TEST_F(SatelliteTest, AttacksFromTheCircleFiresAtTheBossAndSeeksAgainWhenItDies) {
    FakeBossThing* boss = AddBoss(Vec2(300, 400));
    ASSERT_TRUE(StepUntil(BulletSatellite::STATE_ATTACK, 200));
    // On its place, give or take one frame of flight.
    EXPECT_LT(drone->getPosition().distance(boss->getPosition()), 60 + 200.0f / 64 + 0.1f);
    // "zidan" in the middle of the 0.5 s attack; after it the drone moves to a new place and attacks again.
    step(24);
    ASSERT_EQ(FiredShots(), 1);
    step(10);
    EXPECT_EQ(drone->GetState(), BulletSatellite::STATE_APPROACH);
    EXPECT_TRUE(engine::testing::stepUntil([this] { return FiredShots() == 2; }, 200));
    boss->removeFromParent();
    ASSERT_TRUE(StepUntil(BulletSatellite::STATE_SEARCH, 40));
}

TEST_F(SatelliteTest, AHoleIsATargetThoughItCannotBeAttacked) {
    AddBoss(Vec2(300, 400), BOSS_THING_DEFAULT, false);
    FakeBossThing* hole = AddBoss(Vec2(600, 400), BOSS_THING_HOLE, false);
    ASSERT_TRUE(StepUntil(BulletSatellite::STATE_APPROACH, 200));
    EXPECT_EQ(drone->GetTargetID(), hole->GetID());
}

TEST_F(SatelliteTest, EndsWhenItsLifeRunsOut) {
    step(10 * 64 - 2);
    EXPECT_NE(drone->getParent(), nullptr);
    drone->retain();
    step(2);
    EXPECT_EQ(drone->getParent(), nullptr);
    drone->release();
}

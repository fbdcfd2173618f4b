/*
 * Gives a delay bullet (type 999) a source tower, turns the tower and checks that the target
 * bullet then leaves from the tower's fire point along its new aim, not from the delay bullet's
 * own place.
 */
#include "tower_test_support.h"

using engine::Vec2;

using DelayBulletSourceTest = TowerTest;

TEST_F(DelayBulletSourceTest, DelayedShotsLeaveFromTheSourceTowersFirePointInItsAimOfTheMoment) {
    SetTable("BulletConfig.xml", R"(
        <bullet id="5" type="1" res="" speed="0" collider="5" damage="1"/>
        <bullet id="6" type="999" delayType="range" targetBulletID="5" param="0.05,0.05"/>)");
    ASSERT_TRUE(DataCenter::GetInstance()->LoadBulletConfig(true));
    TowerGeneral* tower = AddTower(1);
    ASSERT_NE(tower, nullptr);
    BulletBase* delay = BulletBase::CreateBullet(6, Vec2(0, 1), Vec2(0, 100));
    delay->setPosition(Vec2(700, 700));
    delay->SetSource(tower);
    tower->SetAimDirection(Vec2(100, 100));  // turned after the shot was made
    step(1);
    Vec2 at, direction, target;
    tower->GetCurFireBulletLocInfo(&at, &direction, &target, 0);
    // The delay of 0.05 s is 3.2 frames of 1/64 s, so the four steps in all are just enough for
    // bullet 5 to appear.
    step(3);
    BulletBase* shot = nullptr;
    for (BulletBase* bullet : Bullets()) {
        if (bullet->GetInfo()->id == 5) shot = bullet;
    }
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getPosition(), at);
    EXPECT_EQ(shot->GetDirection(), direction);
    EXPECT_EQ(shot->GetTargetPoint(), target);
    EXPECT_NE(shot->getPosition(), Vec2(700, 700));
}

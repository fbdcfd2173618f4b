/*
 * Plays the visiting angel through its manager: the wait, the flight in, taps, the present,
 * upgrades and prizes. The manager counts the wait down on world frames, spawns one angel on its
 * own layer and draws a new wait when the angel has gone; the angel takes the taps and keeps its
 * own hit points and timers. Level and wait are also kept in the player record, which the manager
 * reads when it is created or reset, so a test that changes the record calls for a reset
 * afterwards. Time moves only when a test steps frames, 64 to the second.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "data/bullet_config.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/testing/test_support.h"
#include "online/analytics_manager.h"
#include "world/angle.h"
#include "world/angle_manager.h"
#include "world/bullets/bullet_base.h"
#include "world_test_support.h"

namespace {

// Three angel levels; the first drops its present at the third hit, the second pays both prize bullets.
const char kAngelLevels[] = R"(<root appearRange="100,400,200,100,500,400,200,100" rangeStayTime="2,4"><scene>
    <a level="0" lingerTime="20" maxTouchNum="3" touchCD="0.5" appearCD="30,60" res="tangel" speed="240"
       angryTime="3" angrySpeed="480" collider="-40,-40,80,80" gemNum="5" gemExtraNum="10" coinNum="500"
       extraCoinNum="1000"/>
    <a level="1" lingerTime="20" maxTouchNum="3" touchCD="0.5" appearCD="30,60" res="tangel" speed="240"
       angryTime="3" angrySpeed="480" collider="-40,-40,80,80" splitBulletID="17" extraSplitBulletID="170"
       xichenqiBulletID="1000" extraXichenqiBulletID="1010"/>
    <a level="2" lingerTime="20" maxTouchNum="3" touchCD="0.5" appearCD="30,60" res="tangel" speed="240"
       collider="-40,-40,80,80"/></scene></root>)";

// A picture-less armature with the two movements the angel plays.
const char kArmature[] = R"({"version": 1, "armatures": [{"name": "tangel", "size": [80, 80],
    "bones": [{"name": "body", "parent": "", "x": 0, "y": 0}],
    "movements": [{"name": "fly", "duration": 30, "loop": true},
                  {"name": "attack", "duration": 12, "loop": false}]}]})";

}  // namespace

// The angel over the world fixture, its manager started from the record's angel level.
class AngleTest : public WorldTest {
protected:
    // The level and bullet tables must be in place before the manager is created. The wait of 9999
    // s keeps an angel from turning up until a test asks for one.
    void SetUp() override {
        WorldTest::SetUp();
        SetFile("Config/AngleConfig.xml", kAngelLevels);
        SetFile("Image/Angle/tangel/tangel.ExportJson", kArmature);
        SetTable("BulletConfig.xml", R"(<bullet id="17" type="17" res="" splitNum="1" splitTime="10"/>
            <bullet id="170" type="17" res="" splitNum="2" splitTime="10"/>
            <bullet id="1000" type="1000" res="" time="10" collider="30"/>
            <bullet id="1010" type="1000" res="" time="10" collider="30"/>)");
        ASSERT_TRUE(DataCenter::GetInstance()->LoadBulletConfig(true));
        Record()->m_nAngleLevel = 0;
        Record()->m_fAngleWaitTime = 9999;
        ASSERT_TRUE(Manager()->Create());
    }

    static AngleManager* Manager() { return AngleManager::GetInstance(); }

    // The next timer call spawns the angel; false when none comes within 2 s.
    bool SpawnNow() {
        // Only the wait is changed; the angel itself comes from the ordinary timer, so the timer
        // must not be paused and no other angel may be on screen.
        Manager()->SetWaitToAppearTime(0);
        return engine::testing::stepUntil([] { return Manager()->GetCurrentAngle() != nullptr; }, 128, kDt);
    }
    // Frames until the angel has flown in and can be hit (its touch pause over).
    static bool UntilAttackable(Angle* angel) {
        // At most 640 frames, that is 10 s. It also fails if the angel dies or leaves its hittable
        // states for good, so callers assert on it.
        return engine::testing::stepUntil([angel] { return angel->CanAttack(); }, 64 * 10, kDt);
    }
    static engine::Vec2 ScreenOf(Angle* angel) {
        // Touches use screen positions while the angel's position is relative to its layer, which
        // may have been scrolled.
        return angel->getParent()->convertToWorldSpace(angel->getPosition());
    }
    static void Tap(Angle* angel, int id = 1) {
        // The position is read once, so both ends of the tap fall on the same point even if the
        // angel moves on.
        const engine::Vec2 at = ScreenOf(angel);
        engine::testing::touchBegin(id, at.x, at.y);
        engine::testing::touchEnd(id, at.x, at.y);
    }
    // Searches the whole log for one matching event. An earlier event with the same values also
    // counts, so a test that cares about the moment must clear the log first.
    static bool Logged(const std::string& name, const std::string& key, const std::string& value) {
        for (const auto& event : AnalyticsManager::GetInstance()->GetEventsForTest()) {
            auto found = event.m_mapParams.find(key);
            if (event.m_strName == name && found != event.m_mapParams.end() && found->second == value)
                return true;
        }
        return false;
    }
};

TEST_F(AngleTest, BuyingBringsTheFirstAngelWithItsHintAfterFiveSeconds) {
    // Level -1 means that no angel has been bought; the first upgrade then leads to level 0.
    Record()->m_nAngleLevel = -1;
    Manager()->Reset();
    Manager()->UpgradeAngle();
    EXPECT_EQ(Manager()->GetAngleCurLevel(), 0);
    EXPECT_EQ(Record()->m_nAngleLevel, 0);
    EXPECT_FLOAT_EQ(Manager()->GetWaitToAppearTime(), 5.0f);
    EXPECT_FLOAT_EQ(Record()->m_fAngleWaitTime, 5.0f);
    EXPECT_TRUE(Manager()->IsTheFirstAngle());
    EXPECT_TRUE(Logged("upgradeTech", "angle", "0"));

    // Four seconds in, one short of the wait, nobody may be there yet. The next check allows two
    // more, so the angel has to appear between the fourth and the sixth second.
    step(64 * 4);
    EXPECT_EQ(Manager()->GetCurrentAngle(), nullptr);
    ASSERT_TRUE(
        engine::testing::stepUntil([] { return Manager()->GetCurrentAngle() != nullptr; }, 64 * 2, kDt));
    Angle* angel = Manager()->GetCurrentAngle();
    EXPECT_EQ(angel->getParent(), SubLayer(MAIN_LAYER_ANGLE));
    // The table gives this level a stay of 20 s; the first angel gets 300 in its place.
    EXPECT_FLOAT_EQ(angel->GetLingerTime(), 300);
    EXPECT_TRUE(Logged("angle", "apear", "0"));
    engine::Node* finger = angel->getChildByTag(Angle::kFingerTag);
    if (finger) {  // only when the effect table has "FingerTouch"
        // The finger is a child, so the angel's mirroring also turns its offset. With a scale of
        // -1 the local x is -35, which comes out as +35 on screen: the finger keeps to the same
        // side whichever way the angel faces.
        EXPECT_FLOAT_EQ(finger->getPositionX(), 35 * angel->getScaleX());
        EXPECT_FLOAT_EQ(finger->getPositionY(), -30);
    }
    ASSERT_TRUE(UntilAttackable(angel));
    Tap(angel);
    // The hint goes with the first hit.
    EXPECT_EQ(angel->getChildByTag(Angle::kFingerTag), nullptr);
    EXPECT_EQ(angel->GetState(), ANGLE_HURT);
    EXPECT_FLOAT_EQ(angel->GetLingerTime(), 300);  // a hit refills the first angel's long stay
}

TEST_F(AngleTest, TapsCountOnlyOutsideTheFlyInAndTheTouchPause) {
    ASSERT_TRUE(SpawnNow());
    Angle* angel = Manager()->GetCurrentAngle();
    ASSERT_EQ(angel->GetState(), ANGLE_FLY_IN);
    Tap(angel);
    EXPECT_EQ(angel->GetHP(), 3) << "no hit while flying in";
    ASSERT_TRUE(UntilAttackable(angel));
    Tap(angel);
    EXPECT_EQ(angel->GetHP(), 2);
    EXPECT_GT(angel->GetAngryTime(), 0);
    // No frame has passed since the last tap, so the pause of 0.5 s from the level table is still
    // running.
    Tap(angel);
    EXPECT_EQ(angel->GetHP(), 2) << "no hit within the touch pause";

    // A touch id that began inside and ended outside, then began outside and ended inside: no hit.
    ASSERT_TRUE(UntilAttackable(angel));
    engine::Vec2 at = ScreenOf(angel);
    engine::testing::touchBegin(1, at.x, at.y);
    engine::testing::touchEnd(1, at.x + 300, at.y);
    // Lifting the finger outside gives no hit but must still free the touch id, or the angel would
    // go on waiting for that finger.
    EXPECT_EQ(angel->GetTouchID(), -1);
    engine::testing::touchBegin(1, at.x + 300, at.y);
    engine::testing::touchEnd(1, at.x, at.y);
    EXPECT_EQ(angel->GetHP(), 2);
}

TEST_F(AngleTest, TheThirdHitDropsThePresentInTwoScaleSteps) {
    ASSERT_TRUE(SpawnNow());
    Angle* angel = Manager()->GetCurrentAngle();
    // The angel is removed from its layer below; this reference keeps it valid for the parent
    // check.
    angel->retain();
    // Two hits bring the hit points from 3 to 1, each after the touch pause has run out, so that
    // the next tap is the last.
    for (int hit = 0; hit < 2; ++hit) {
        ASSERT_TRUE(UntilAttackable(angel));
        Tap(angel);
    }
    ASSERT_TRUE(UntilAttackable(angel));
    // The sign of the horizontal scale is the facing. The product with the later scale stays above
    // zero as long as the sign is unchanged.
    const float facing = angel->getScaleX();
    // Cleared so that the "die" event found below can only come from the tap that follows.
    AnalyticsManager::GetInstance()->ClearForTest();
    Tap(angel);
    EXPECT_EQ(angel->GetState(), ANGLE_DROP_PRESENT);
    EXPECT_TRUE(Logged("angle", "die", "0"));
    EXPECT_FALSE(angel->CanAttack());
    float highest = 0;
    // 19 frames are about 0.297 s, the last full frame before the animation ends, so the angel is
    // still there to be measured.
    for (int frame = 0; frame < 19; ++frame) {  // 0.3 s
        step();
        highest = std::max(highest, angel->getScaleY());
        EXPECT_GT(angel->getScaleX() * facing, 0) << "frame " << frame << ": the facing is kept";
        EXPECT_NEAR(std::fabs(angel->getScaleX()), angel->getScaleY(), 1e-4f);
    }
    // The largest scale seen on the way; the small tolerance is there because a frame need not
    // fall exactly on the peak.
    EXPECT_NEAR(highest, 1.3f, 0.02f);
    // Now 21 frames, about 0.33 s: the present has been dropped and the angel is gone.
    step(2);
    EXPECT_EQ(angel->getParent(), nullptr);
    EXPECT_EQ(Manager()->GetCurrentAngle(), nullptr);
    // The next visit is drawn from the level's range and stored.
    EXPECT_GE(Manager()->GetWaitToAppearTime(), 30);
    EXPECT_LT(Manager()->GetWaitToAppearTime(), 60);
    EXPECT_FLOAT_EQ(Record()->m_fAngleWaitTime, Manager()->GetWaitToAppearTime());
    angel->release();
}

TEST_F(AngleTest, AnUpgradeReplacesTheAngelInPlaceOrShortensTheWait) {
    ASSERT_TRUE(SpawnNow());
    Angle* old = Manager()->GetCurrentAngle();
    ASSERT_TRUE(UntilAttackable(old));
    const engine::Vec2 where = old->getPosition();
    // A value that the upgrade would not set by itself, so finding it unchanged shows that
    // replacing an angel leaves the wait alone.
    Manager()->SetWaitToAppearTime(42);
    Manager()->UpgradeAngle();
    Angle* angel = Manager()->GetCurrentAngle();
    ASSERT_NE(angel, nullptr);
    // The old pointer is only compared, never followed, since the replaced angel may already be
    // freed.
    EXPECT_NE(angel, old);
    EXPECT_EQ(angel->GetState(), ANGLE_CHANGE);
    EXPECT_EQ(angel->getPosition(), where);
    EXPECT_EQ(SubLayer(MAIN_LAYER_ANGLE)->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(Manager()->GetWaitToAppearTime(), 42) << "no new wait";
    ASSERT_TRUE(engine::testing::stepUntil([angel] { return angel->GetState() != ANGLE_CHANGE; }, 64, kDt));
    EXPECT_EQ(angel->GetState(), ANGLE_WANDER);

    // With no angel on screen the next upgrade takes the other path: from level 1 to 2, with the
    // wait cut to 5 s.
    Manager()->ForceDestroyCurAngle();
    step(2);
    Manager()->UpgradeAngle();
    EXPECT_EQ(Manager()->GetAngleCurLevel(), 2);
    EXPECT_FLOAT_EQ(Manager()->GetWaitToAppearTime(), 5.0f);
    // The table ends at level 2, so there is nothing to go up to.
    Manager()->UpgradeAngle();
    EXPECT_EQ(Manager()->GetAngleCurLevel(), 2) << "the highest level stays";
}

TEST_F(AngleTest, TheDoubledPrizeTwiceLeavesOneBulletOfEachKind) {
    Record()->m_nAngleLevel = 1;
    Manager()->Reset();
    const int64_t money = Record()->m_llMoney;
    // The second prize comes while the bullets of the first are still about; it must not add a
    // second one of either kind.
    Manager()->GetPrize(true);
    Manager()->GetPrize(true);
    step(2);
    int split = 0, vacuum = 0;
    for (const auto& [id, thing] : scene->GetAllBullet()) {
        auto* bullet = dynamic_cast<BulletBase*>(thing);
        if (!bullet) continue;
        // Counted by type and not by id, because the plain and the extra bullet of a kind share
        // the type: ids 17 and 170 are both type 17. The comparison adds 1 for a match and 0
        // otherwise.
        split += bullet->GetInfo()->type == 17;
        vacuum += bullet->GetInfo()->type == 1000;
    }
    EXPECT_EQ(split, 1);
    EXPECT_EQ(vacuum, 1);
    EXPECT_EQ(Record()->m_llMoney, money);  // level 1 pays no money here

    // Back at level 0 the prize is paid in money and tickets. Without doubling these are the plain
    // amounts of the table, 500 and 5, and not the extra ones.
    Record()->m_nAngleLevel = 0;
    Manager()->Reset();
    const int tickets = Record()->m_nTicket;
    Manager()->GetPrize(false);
    EXPECT_EQ(Record()->m_llMoney, money + 500);
    EXPECT_EQ(Record()->m_nTicket, tickets + 5);
}

TEST_F(AngleTest, AWorldScrollDuringAStayMovesTheAngelAgain) {
    ASSERT_TRUE(SpawnNow());
    Angle* angel = Manager()->GetCurrentAngle();
    ASSERT_TRUE(
        engine::testing::stepUntil([angel] { return angel->GetState() == ANGLE_STAY; }, 64 * 20, kDt));
    // Noted before the scroll, to show that the angel heads for the area it already had and does
    // not draw a new one.
    const int range = angel->GetRangeIndex();
    engine::Node* world = scene->GetLayer(SCENE_LAYER_WORLD);
    // Three units are enough to end the stay: the angel stands in the scrolled world and has to
    // fly back to its place on screen.
    world->setPositionX(world->getPositionX() - 3);
    ASSERT_TRUE(
        engine::testing::stepUntil([angel] { return angel->GetState() == ANGLE_WANDER; }, 64 * 2, kDt));
    EXPECT_EQ(angel->GetRangeIndex(), range) << "toward the same area";
}

TEST_F(AngleTest, TheTimerWaitsWhilePausedOrWithAnAngelOnScreen) {
    Manager()->SetWaitToAppearTime(3);
    Manager()->Pause();
    // Four seconds would use up the wait of three if the pause did not hold it.
    step(64 * 4);
    EXPECT_FLOAT_EQ(Manager()->GetWaitToAppearTime(), 3);
    Manager()->Resmue();
    // Two seconds, less than the three left, so the timer is seen running before any angel is due.
    step(64 * 2);
    EXPECT_LT(Manager()->GetWaitToAppearTime(), 3);
    ASSERT_TRUE(SpawnNow());
    // The wait can be set while an angel is on screen, but it does not run down until that angel
    // has gone.
    Manager()->SetWaitToAppearTime(10);
    step(64 * 2);
    EXPECT_FLOAT_EQ(Manager()->GetWaitToAppearTime(), 10);

    // Leaving for the background stores the wait.
    Manager()->OnEnterBackground();
    EXPECT_FLOAT_EQ(Record()->m_fAngleWaitTime, 10);
}

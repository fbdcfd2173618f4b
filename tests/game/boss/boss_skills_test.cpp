// The boss skill objects on the field of a running stage: the hole's capacity and what it never takes, the
// reduce-time and add-HP objects against a paused timer and a dead boss, the pet between the world's edges,
// and a released ball that can no longer be hit.

#include <vector>

#include <gtest/gtest.h>

#include "boss/boss_a.h"
#include "boss/boss_b.h"
#include "boss/boss_c.h"
#include "boss/boss_skill_add_hp.h"
#include "boss/boss_skill_ball.h"
#include "boss/boss_skill_bubble.h"
#include "boss/boss_skill_hole.h"
#include "boss/boss_skill_pet.h"
#include "boss/boss_skill_reduce_time.h"
#include "boss_test_support.h"
#include "world/bullets/bullet_base.h"

namespace {

// Puts one skill object at a time on the boss layer, ties it to a boss that has come to rest, and
// steps frames until the object has done its work. Most objects leave the field by themselves, so
// tests keep the id and ask the scene for it instead of touching a pointer that may be gone. Where
// a test needs other numbers, such as capacity, HP or duration, it changes a local copy of the
// skill's settings and leaves the shared configuration alone. Tests with several cases end the
// stage after each one, so the next starts from the normal field.
class BossSkillsTest : public BossBattleTest {
protected:
    // The skill object placed on the boss layer at a point and given its boss.
    template <class T>
    T* Place(T* object, engine::Vec2 at, Boss* boss) {
        // A failed creation is reported and passed on as null for the caller to stop at. The
        // concrete type is returned so that callers can go on with its own setters.
        EXPECT_NE(object, nullptr);
        if (!object) return nullptr;
        scene->GetMainLayer()->GetLayer(MAIN_LAYER_BOSS)->addChild(object);
        object->setPosition(at);
        object->SetBoss(boss);
        return object;
    }

    bool Alive(int id) const { return scene->GetThing(id) != nullptr; }
};

TEST_F(BossSkillsTest, AHoleEatsUpToItsCapacityLetsTheRestGoAndNeverTakesASatellite) {
    Boss* boss = IdleBoss(2);
    ASSERT_NE(boss, nullptr);
    sBossInfo::sBossBInfo::sSkillHoleInfo info = boss->GetInfo()->GetBInfo()->m_vecSkillHole[0];
    // Five bullets against a capacity of three, so some are left for the hole to let go.
    info.m_nCapacity = 3;
    const engine::Vec2 at(240, 400);
    BossSkillHole* hole = Place(BossSkillHole::create(&info), at, boss);
    ASSERT_NE(hole, nullptr);
    const int holeID = hole->GetID();
    // The condition is never true, so this simply runs 61 frames, just over a second.
    stepUntil([] { return false; }, 61);  // the capture delay
    std::vector<int> bullets;
    for (int i = 0; i < 5; ++i) {
        BulletBase* bullet = BulletBase::CreateBullet(1, engine::Vec2(0, -1), engine::Vec2::ZERO);
        ASSERT_NE(bullet, nullptr);
        // The five start 60 points above the hole, at x 220, 230, 240, 250 and 260, and head down
        // into it.
        bullet->setPosition(at + engine::Vec2(-20 + 10 * i, 60));
        bullets.push_back(bullet->GetID());
    }
    BulletBase* satellite = BulletBase::CreateBullet(18, engine::Vec2(0, 1), engine::Vec2::ZERO);
    // Placed on the hole's very center, so distance cannot be what spares it.
    if (satellite) satellite->setPosition(at);
    step();
    ASSERT_NE(satellite, nullptr);
    EXPECT_FALSE(satellite->IsFlag(BULLET_FLAG_IN_HOLE)) << "a drone is never caught";
    ASSERT_TRUE(stepUntil([this, holeID] { return !Alive(holeID); }, 120)) << "three bullets close it";
    int eaten = 0;
    for (int id : bullets) {
        auto* bullet = static_cast<BulletBase*>(scene->GetThing(id));
        // A bullet missing from the scene counts as eaten, whatever removed it, which is why the
        // check below asks for at least three.
        if (!bullet) {
            ++eaten;
            continue;
        }
        EXPECT_FALSE(bullet->IsFlag(BULLET_FLAG_IN_HOLE)) << "a bullet it held but did not eat flies on";
    }
    EXPECT_GE(eaten, 3);
}

// The same object is sent at a halted and at a running timer; only the running one may lose the 5
// seconds.
TEST_F(BossSkillsTest, AReduceTimeObjectMissesAPausedTimerAndCutsARunningOne) {
    struct Case {
        bool paused;
        float cut;
    } cases[] = {{true, 0}, {false, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paused);
        Boss* boss = IdleBoss(3);
        ASSERT_NE(boss, nullptr);
        if (c.paused) boss->PauseLingerTime();
        const auto& info = boss->GetInfo()->GetCInfo()->m_vecSkillReduceTime[0];
        BossSkillReduceTime* cut = Place(BossSkillReduceTime::create(&info), engine::Vec2(200, 500), boss);
        ASSERT_NE(cut, nullptr);
        const int id = cut->GetID();
        const float height = engine::Director::getInstance()->getVisibleSize().height;
        cut->SetTimePos(engine::Vec2(56, height - 40));
        // Set right before the frames are counted, so the flight is measured from a known 30
        // seconds.
        boss->SetLingerTime(30);
        int frames = 0;
        while (Alive(id) && frames < 600) {
            step();
            ++frames;
        }
        ASSERT_FALSE(Alive(id));
        // Takes the timer's own running out of the sum. A flight of 120 frames uses 2 s, so 23 s
        // left means 30 - 2 - 23 = 5 were cut. A paused timer loses nothing by itself.
        const float ran = c.paused ? 0 : frames * kDt;
        // The tolerance equals three frames of 1/60 s.
        EXPECT_NEAR(30 - ran - boss->GetLingerTimeLeft(), c.cut, 0.05f);
        LeaveStage();
    }
}

TEST_F(BossSkillsTest, AnAddHPObjectHealsALiveBossAndNotADeadOne) {
    struct Case {
        bool dead;
        int healed;
    } cases[] = {{false, 40}, {true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dead);
        // The cast is unchecked and relies on stage 3 bringing this boss type.
        auto* boss = static_cast<BossC*>(IdleBoss(3));
        ASSERT_NE(boss, nullptr);
        boss->SetInitHP(300);
        // Only the state changes and the HP stay at 300, so an unchanged value afterwards shows
        // that the healing was refused.
        if (c.dead) boss->SetState(BOSS_DEAD);
        const auto& info = boss->GetInfo()->GetCInfo()->m_vecSkillAddHP[0];
        // Starts 150 points to the side, so it has to travel to the boss before it can heal.
        BossSkillAddHP* heal =
            Place(BossSkillAddHP::create(&info), boss->getPosition() + engine::Vec2(150, 0), boss);
        ASSERT_NE(heal, nullptr);
        const int id = heal->GetID();
        ASSERT_TRUE(stepUntil([this, id] { return !Alive(id); }, 600));
        EXPECT_EQ(boss->GetCurHP(0), 300 + c.healed);
        Manager()->ForceDestroyBoss();
        ASSERT_TRUE(stepUntil([] { return Manager()->GetState() == BOSS_FIGHT_BACK; }, 600));
    }
}

TEST_F(BossSkillsTest, APetTurnsAtBothWorldEdgesAndStaysInside) {
    Boss* boss = IdleBoss(1);
    ASSERT_NE(boss, nullptr);
    sBossInfo::sBossAInfo::sSkillPetInfo info = boss->GetInfo()->GetAInfo()->m_vecSkillPet[0];
    info.m_nHP = 1000000;  // the towers fire at it meanwhile
    BossSkillPet* pet = Place(BossSkillPet::create(&info), engine::Vec2(100, 500), boss);
    ASSERT_NE(pet, nullptr);
    const float width = scene->GetWorldSize().width;
    float lo = pet->getPositionX(), hi = lo;
    // Enough frames for 2.5 widths of travel. At width 480 and speed 120 that is 600 frames.
    // Reaching one edge and then crossing to the other takes less than two widths, whichever way
    // the pet sets out.
    const int frames = static_cast<int>(2.5f * width / info.m_fSpeed * 60);
    for (int i = 0; i < frames; ++i) {
        step();
        lo = std::min(lo, pet->getPositionX());
        hi = std::max(hi, pet->getPositionX());
    }
    // The first two checks prove that the pet came within its radius of both edges, the last two
    // that its center never left the world. The 2 points allow for the length of a step.
    EXPECT_LE(lo, info.m_fRadius + 2);
    EXPECT_GE(hi, width - info.m_fRadius - 2);
    EXPECT_GE(lo, -2);
    EXPECT_LE(hi, width + 2);
}

TEST_F(BossSkillsTest, AReleasedBallCannotBeHitAndAStrangeBallIdChangesNothing) {
    Boss* boss = IdleBoss(2);
    ASSERT_NE(boss, nullptr);
    BossSkillBall* ball =
        Place(BossSkillBall::create(&boss->GetInfo()->m_vecSkillBall[0]), engine::Vec2(200, 500), boss);
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->CanAttack(0));
    // Called by hand, so the ball object still exists and can be asked again.
    ball->OnRemove();
    EXPECT_FALSE(ball->CanAttack(0));
    boss->SetState(BOSS_SKILL_PREPARE);
    // No ball has the id -5. Losing its balls can interrupt a boss in this state, so an unknown id
    // must not count as a loss.
    boss->OnSkillBallDestroy(-5);
    EXPECT_EQ(boss->GetState(), BOSS_SKILL_PREPARE);
}

TEST_F(BossSkillsTest, ABubbleFreezesTheNearestTowerAndLetsItGoUnlessTheFlowHoldsTheTowers) {
    struct Case {
        int bossStateAtEnd;
        bool freed;
    } cases[] = {{BOSS_WANDER, true}, {BOSS_GROW, false}, {BOSS_ESCAPE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bossStateAtEnd);
        auto* boss = static_cast<BossB*>(IdleBoss(2));
        ASSERT_NE(boss, nullptr);
        ASSERT_TRUE(stepUntil([boss] { return boss->GetState() == BOSS_WANDER_START; }, 600));
        // Keeps the boss from leaving by itself while the bubble flies and holds the tower.
        boss->SetLingerTime(1000);
        const std::vector<TowerBase*> towers = Towers();
        ASSERT_FALSE(towers.empty());
        const engine::Vec2 from = towers.back()->GetCenterPos() + engine::Vec2(0, 300);
        TowerBase* target = boss->GetAnotherTarget(from);
        ASSERT_EQ(target, towers.back()) << "the tower nearest to the ball";
        sBossInfo::sBossBInfo::sSkillBubbleInfo info = boss->GetInfo()->GetBInfo()->m_vecSkillBubble[0];
        // A freeze of one second, 60 frames, keeps the case short.
        info.m_fTime = 1;
        BossSkillBubble* bubble = Place(BossSkillBubble::create(&info), from, boss);
        ASSERT_NE(bubble, nullptr);
        bubble->SetTowerTarget(target);
        const int id = bubble->GetID();
        ASSERT_TRUE(stepUntil([target] { return target->IsPause(); }, 300))
            << "it arrives and freezes the tower";
        // Half the freeze passes first, so the boss's new state is in force when the bubble ends.
        // In the wander case the boss is left to its own course.
        step(30);
        if (c.bossStateAtEnd != BOSS_WANDER) boss->SetState(c.bossStateAtEnd);
        ASSERT_TRUE(stepUntil([this, id] { return !Alive(id); }, 120));
        // The bubble's end frees the tower only if the boss is not growing or escaping; in those
        // states it must stay paused.
        EXPECT_EQ(!target->IsPause(), c.freed);
        LeaveStage();
    }
}

}  // namespace

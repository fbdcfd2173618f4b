/*
 * Checks what the towers share: creation from the tables, attack timing, aiming by call and by
 * drag, shown effects and word bullets. Time passes only through steps of 1/64 s, so delays are
 * checked as frame counts. Where the timing does not matter, a test emits the clip's frame event
 * itself and looks at once at the bullets or effects it made.
 */
#include <cmath>

#include "data/tower_save_info.h"
#include "engine/testing/test_support.h"
#include "tower_test_support.h"

using engine::Vec2;

namespace {

// The length of one step, used to turn seconds from the tables into expected frame counts.
constexpr float kFrameSeconds = 1.0f / 64;

float DegreesOf(Vec2 v) {
    // The arguments are swapped on purpose: x before y measures from straight up, clockwise. (100,
    // 100) gives 45 and (-100, 0) gives -90.
    return std::atan2(v.x, v.y) * 57.29578f;
}

}  // namespace

TEST_F(TowerTest, TowerIdsMakeTheClassOfTheirViewType) {
    // The sub type follows the type of the tower's view and not the tower id: tower 10 has a view
    // of type 3, and word tower 3 one of type 1. Tower 9 has a view type without a class, 8 names
    // a missing view and 77 has no row, so all three give null.
    struct sCase {
        int towerID;
        int subType;  // 0: no tower
    } cases[] = {{1, 1}, {2, 2}, {10, 3}, {6, 4}, {5, 5}, {3, 1}, {9, 0}, {8, 0}, {77, 0}};
    for (const sCase& c : cases) {
        TowerBase* tower = TowerBase::CreateTower(c.towerID);
        if (c.subType == 0) {
            EXPECT_EQ(tower, nullptr) << c.towerID;
            continue;
        }
        ASSERT_NE(tower, nullptr) << c.towerID;
        EXPECT_EQ(tower->GetSubType(), c.subType) << c.towerID;
        EXPECT_EQ(tower->GetTowerID(), c.towerID);
        EXPECT_EQ(tower->GetType(), THING_TOWER);
    }
    auto* preview = dynamic_cast<engine::Armature*>(TowerBase::CreatePreview(1));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->getAnimation()->getCurrentMovementID(), "idle");
    EXPECT_EQ(preview->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(TowerBase::CreatePreview(9), nullptr);
    EXPECT_EQ(TowerBase::CreatePreview(77), nullptr);
}

TEST_F(TowerTest, FirstAttackWaitsForBothDelaysAndFiresOnTheFrameEvent) {
    TowerGeneral* tower = AddTower(1);
    ASSERT_NE(tower, nullptr);
    sTowerSaveInfo save;
    save.m_fStartDelay = 2;
    save.m_fEndDelay = 0.5f;
    tower->SetTowerContext(&save);
    // AddTower has already started the timers without a save, so they must be started again for
    // the delays to count.
    tower->RestInitAttack();
    // 0.5 s + 2 s of waiting, then "fire" 12 frames into the clip.
    const int expected = static_cast<int>(2.5f / kFrameSeconds) + 13;
    // 2.5 s are 160 frames, and 13 more make 173; the search runs 5 frames longer, so a late shot
    // fails the comparison below with its real count instead of -1.
    const int frames = FramesToFirstBullet(expected + 5);
    EXPECT_NEAR(frames, expected, 1);
    std::vector<BulletBase*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 2u);
    EXPECT_EQ(bullets[0]->GetInfo()->id, 1);
    EXPECT_EQ(bullets[1]->GetInfo()->id, 2);
    // pos1 stands 100 above the anchor, pos2 20 to its left; both fire up along the aim, 150 away.
    EXPECT_NEAR(bullets[0]->getPosition().x, 480, 0.01f);
    EXPECT_NEAR(bullets[0]->getPosition().y, 300, 0.01f);
    EXPECT_NEAR(bullets[1]->getPosition().x, 460, 0.01f);
    EXPECT_NEAR(bullets[0]->GetDirection().x, 0, 1e-3f);
    EXPECT_NEAR(bullets[0]->GetDirection().y, 1, 1e-3f);
    // The target is measured from the tower's own position, 200 + 150, and not from the fire point
    // at 300.
    EXPECT_NEAR(bullets[0]->GetTargetPoint().y, 350, 0.01f);

    // The next attack comes one attack time plus the end delay later.
    for (BulletBase* bullet : bullets) bullet->OnDestroy();
    // The old bullets had to go first, because the helper returns as soon as the scene holds any
    // bullet. 1.5 s are 96 frames.
    EXPECT_NEAR(FramesToFirstBullet(200), 1.5f / kFrameSeconds, 1);
}

TEST_F(TowerTest, PausedTowerKeepsItsTimersAndFiresNothing) {
    TowerGeneral* tower = AddTower(1);
    // Ten frames are well inside the first wait of 0.5 s, or 32 frames, so the pause falls while
    // the timer is still running.
    step(10);
    const float wait = tower->GetWaitTime();
    tower->Pause();
    step(200);
    EXPECT_EQ(tower->GetWaitTime(), wait);
    EXPECT_TRUE(scene->GetAllBullet().empty());
    tower->Resmue();
    // The helper gives -1 when nothing appears, so a positive count proves that the tower fires
    // again.
    EXPECT_GT(FramesToFirstBullet(100), 0);
}

TEST_F(TowerTest, AttackTimeAndClipSpeedFollowTheBonus) {
    TowerGeneral* tower = AddTower(1);
    // The bonus is taken off the attack time of 1 s, but 0.9 gives 0.2 and not 0.1, so there is a
    // floor. The clip speed is 0.8 divided by the attack time, as in 0.8 / 0.5 = 1.6, but without
    // a bonus it stays at 1 instead of slowing to 0.8.
    struct sCase {
        float bonus;
        float attackTime;
        float clipSpeed;  // the 0.8 s clip fits into the attack time
    } cases[] = {{0, 1.0f, 1.0f}, {0.5f, 0.5f, 1.6f}, {0.9f, 0.2f, 4.0f}};
    float given = 0;
    for (const sCase& c : cases) {
        // The call adds to the bonus already given, so only the difference is passed: 0.5, then
        // 0.4.
        tower->IncreaseAttackSpeed(c.bonus - given);
        given = c.bonus;
        EXPECT_NEAR(tower->GetCurAttackTime(), c.attackTime, 1e-5f) << c.bonus;
        EXPECT_NEAR(tower->GetArmature()->getAnimation()->getSpeedScale(), c.clipSpeed, 1e-4f) << c.bonus;
    }
}

TEST_F(TowerTest, AimIsClampedIntoTheRangeAndDownwardAimIsRefused) {
    TowerGeneral* tower = AddTower(1);
    // One tower runs through the cases in order, so a refused drag must still show the 60 degrees
    // left by the case before it. The limits are not symmetric: a drag level to the right is
    // refused, while one level to the left is pulled in to -60.
    struct sCase {
        const char* name;
        Vec2 drag;
        bool accepted;
        float degrees;  // of the stored aim, 0 = up, clockwise
    } cases[] = {
        {"zero becomes straight up", Vec2(0, 0), true, 0},
        {"30 degrees above the right", Vec2(std::cos(0.5236f), std::sin(0.5236f)) * 100, true, 60},
        {"20 degrees above the right clamps", Vec2(std::cos(0.349f), std::sin(0.349f)) * 100, true, 60},
        {"straight down is refused", Vec2(0, -100), false, 60},
        {"right horizontal is refused", Vec2(100, 0), false, 60},
        {"left horizontal clamps", Vec2(-100, 0), true, -60},
    };
    for (const sCase& c : cases) {
        EXPECT_EQ(tower->SetAimDirection(c.drag), c.accepted) << c.name;
        EXPECT_NEAR(DegreesOf(tower->GetAimDirection()), c.degrees, 0.01f) << c.name;
        EXPECT_NEAR(tower->GetArmature()->getRotation(), c.degrees, 0.01f) << c.name;
    }
    tower->SetAimDirection(Vec2(0, 0));
    // A zero drag has no length of its own, so the aim takes 150.
    EXPECT_NEAR(tower->GetAimDirection().length(), 150, 1e-3f);
    tower->SetCanChangeAim(false);
    EXPECT_FALSE(tower->SetAimDirection(Vec2(-100, 100)));
    EXPECT_NEAR(DegreesOf(tower->GetAimDirection()), 0, 0.01f);
}

TEST_F(TowerTest, DragAimsPastFivePixelsAndSavesTheAim) {
    Base* base = Base::CreateBase(1);
    ASSERT_NE(base, nullptr);
    SubLayer(MAIN_LAYER_BASE)->addChild(base);
    TowerGeneral* tower = AddTower(1);
    // The aim is saved under the id of the base, which is how the record is looked up further
    // down.
    tower->SetBase(base);
    base->SetTower(tower);
    const Vec2 at = tower->convertToWorldSpace(Vec2(0, 40));
    namespace t = engine::testing;

    t::touchBegin(1, at.x, at.y);
    ASSERT_NE(tower->GetAimRay(), nullptr);
    EXPECT_TRUE(tower->GetAimRay()->isVisible());
    t::touchMove(1, at.x + 4, at.y);
    EXPECT_NEAR(DegreesOf(tower->GetAimDirection()), 0, 0.01f);
    // Four pixels left the aim alone and five move it, so the threshold itself counts as a drag.
    t::touchMove(1, at.x + 5, at.y);
    EXPECT_GT(DegreesOf(tower->GetAimDirection()), 0.5f);
    t::touchMove(1, at.x - 100, at.y + 40);
    // Read before the finger lifts, so the saved aim is compared with what the drag had set.
    const Vec2 aim = tower->GetAimDirection();
    t::touchEnd(1, at.x - 100, at.y + 40);
    EXPECT_FALSE(tower->GetAimRay()->isVisible());
    sTowerSaveInfo* saved = SaveDataCenter::GetInstance()->GetTowerInfoByBaseID(1);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_nTowerID, 1);
    EXPECT_NEAR(saved->m_vec2AimDirection.x, aim.x, 1e-3f);
    EXPECT_NEAR(saved->m_vec2AimDirection.y, aim.y, 1e-3f);

    // Without saving the drag still aims.
    tower->SetSaveAimTarget(false);
    t::touchBegin(2, at.x, at.y);
    t::touchMove(2, at.x + 100, at.y + 100);
    t::touchEnd(2, at.x + 100, at.y + 100);
    EXPECT_GT(DegreesOf(tower->GetAimDirection()), 0);
    // The record still holds the aim of the first drag, although the tower itself has turned to
    // the right.
    EXPECT_NEAR(saved->m_vec2AimDirection.x, aim.x, 1e-3f);
}

TEST_F(TowerTest, HideRemovesEveryShownEffectOfTheId) {
    TowerGeneral* tower = AddTower(1);
    engine::ArmatureAnimation* animation = tower->GetArmature()->getAnimation();
    // Compared again at the end, to show that hiding takes the nodes off the armature and does not
    // just forget them.
    const auto children = tower->GetArmature()->getChildrenCount();
    animation->debugEmitFrameEvent("fire");
    // A second event adds another effect under the same id instead of replacing the first, so one
    // hide has two nodes to remove.
    animation->debugEmitFrameEvent("fire");
    ASSERT_EQ(tower->GetShownEffects().count("TowerFlash"), 1u);
    const std::vector<engine::Node*> shown = tower->GetShownEffects().at("TowerFlash");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->getParent(), tower->GetArmature());
    EXPECT_EQ(shown[0]->getLocalZOrder(), 9999);
    EXPECT_EQ(shown[0]->getPosition(), Vec2(50, 110));
    EXPECT_NEAR(shown[0]->getScaleX(), 0.5f, 1e-6f);
    animation->debugEmitFrameEvent("hide");
    EXPECT_TRUE(tower->GetShownEffects().empty());
    EXPECT_EQ(tower->GetArmature()->getChildrenCount(), children);
}

TEST_F(TowerTest, WordTowerFiresTheBulletOfTheSavedWord) {
    // The bullet entry in the view is 0 and is filled from word node 1, where words 0, 1, 2 stand
    // beside bullets 1, 1, 3. Tower 4 has the same node and word 2 but a stalk view, and fires
    // nothing.
    struct sCase {
        int towerID;
        int word;
        int bulletID;  // 0: none
    } cases[] = {{3, 2, 3}, {3, 1, 1}, {4, 2, 0}};
    for (const sCase& c : cases) {
        TowerGeneral* tower = AddTower(c.towerID);
        sTowerSaveInfo save;
        save.m_nSaveType = 1;
        save.m_sWordParam.m_nWordIndex = c.word;
        tower->SetTowerContext(&save);
        tower->GetArmature()->getAnimation()->debugEmitFrameEvent("fire");
        std::vector<BulletBase*> bullets = Bullets();
        if (c.bulletID == 0) {
            EXPECT_TRUE(bullets.empty()) << c.towerID;
        } else {
            ASSERT_EQ(bullets.size(), 1u) << c.towerID;
            EXPECT_EQ(bullets[0]->GetInfo()->id, c.bulletID);
        }
        // Leaves the scene without bullets, since the next case counts all of them.
        for (BulletBase* bullet : bullets) bullet->OnDestroy();
        tower->removeFromParent();
    }
}

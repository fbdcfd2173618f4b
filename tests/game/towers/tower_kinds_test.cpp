/*
 * Checks where the stalk and the cannon depart from the general tower: which part turns with the
 * aim, how far a target may lie and what a pause stops. Where kinds are compared, both run through
 * the same steps, so only the tower id differs. Shots are set off by emitting "fire" directly,
 * without waiting for an attack.
 */
#include <cmath>

#include "effects/bend_sprite.h"
#include "engine/app/director.h"
#include "engine/armature/armature_data.h"
#include "engine/armature/bone.h"
#include "tower_test_support.h"
#include "world/tower_cannon.h"
#include "world/tower_stalk.h"

using engine::Vec2;

TEST_F(TowerTest, StalkBendsAndTurnsItsHeadInsteadOfTheArmature) {
    auto* stalk = AddTower<TowerStalk>(2);
    ASSERT_NE(stalk, nullptr);
    // This is 45 degrees to the right, or 0.7854 in the radians of the bone data. The head, 80 up
    // at rest, moves to 80 * 0.7071 = 56.57 on both axes.
    ASSERT_TRUE(stalk->SetAimDirection(Vec2(100, 100)));
    EXPECT_EQ(stalk->GetArmature()->getRotation(), 0);
    EXPECT_NEAR(stalk->GetStalk()->GetBendRotation(), 45, 1e-3f);
    EXPECT_EQ(stalk->GetHeadBone()->getDisplay(0), nullptr);
    const engine::BoneData* head = stalk->GetHeadBone()->getBoneData();
    EXPECT_NEAR(head->skewX, 0.7854f, 1e-3f);
    EXPECT_NEAR(head->skewY, -0.7854f, 1e-3f);
    // The head (0, 80) turns clockwise with the aim.
    EXPECT_NEAR(head->x, 56.57f, 0.01f);
    EXPECT_NEAR(head->y, 56.57f, 0.01f);
    EXPECT_EQ(stalk->GetArmature()->getBone("stalk")->getDisplay(0), stalk->GetStalk());
}

TEST_F(TowerTest, OnlyTheStalkKeepsFarTargetsInsideTheVisibleArea) {
    // The stalk's targets stop 30 pixels below the upper edge of the visible area.
    const float top = engine::Director::getInstance()->getVisibleSize().height - 30;
    struct sCase {
        int towerID;
        bool clamped;
    } cases[] = {{1, false}, {2, true}};
    for (const sCase& c : cases) {
        TowerGeneral* tower = AddTower(c.towerID);
        tower->SetAimDirection(Vec2(0, 5000));
        tower->GetArmature()->getAnimation()->debugEmitFrameEvent("fire");
        std::vector<BulletBase*> bullets = Bullets();
        ASSERT_FALSE(bullets.empty()) << c.towerID;
        const float y = bullets[0]->GetTargetPoint().y;
        if (c.clamped) {
            EXPECT_NEAR(y, top, 0.01f) << c.towerID;
        } else {
            EXPECT_NEAR(y, 200 + 5000, 0.5f) << c.towerID;
        }
        for (BulletBase* bullet : bullets) bullet->OnDestroy();
        tower->removeFromParent();
    }
}

TEST_F(TowerTest, PausedCannonStillFiresItsFrameEventsButAPausedGeneralDoesNot) {
    struct sCase {
        int towerID;
        size_t bullets;
    } cases[] = {{5, 1}, {1, 0}};
    for (const sCase& c : cases) {
        TowerGeneral* tower = AddTower(c.towerID);
        tower->Pause();
        // Emitted by hand, so the result depends on how the tower handles the event and not on
        // whether its clip still runs while paused.
        tower->GetArmature()->getAnimation()->debugEmitFrameEvent("fire");
        EXPECT_EQ(Bullets().size(), c.bullets) << c.towerID;
        // Bullets() returns a fresh list, so destroying a bullet cannot disturb the loop even as
        // the scene's own table shrinks.
        for (BulletBase* bullet : Bullets()) bullet->OnDestroy();
        tower->removeFromParent();
    }
}

TEST_F(TowerTest, CannonTurnsItsBoneAndFiresFromIt) {
    auto* cannon = AddTower<TowerCannon>(5);
    ASSERT_NE(cannon, nullptr);
    ASSERT_TRUE(cannon->SetAimDirection(Vec2(-100, 100)));
    EXPECT_EQ(cannon->GetArmature()->getRotation(), 0);
    EXPECT_NEAR(cannon->GetCannonBone()->getBoneData()->skewX, -0.7854f, 1e-3f);
    step(1);
    cannon->GetArmature()->getAnimation()->debugEmitFrameEvent("fire");
    std::vector<BulletBase*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1u);
    // pos1 is 60 above the cannon bone at (50, 40): turned 45 degrees to the left about it.
    EXPECT_NEAR(bullets[0]->getPosition().x, 480 - 42.43f, 0.05f);
    EXPECT_NEAR(bullets[0]->getPosition().y, 200 + 40 + 42.43f, 0.05f);
    EXPECT_NEAR(bullets[0]->GetDirection().x, -0.7071f, 1e-3f);
}

/*
 * Checks where a base stands, whether the save has unlocked it and how it matches touches to its
 * box. The tests put a base into the scene's layer, change the table, the save or the fingers
 * down, and read the same base again. After a table change they call OnUpdatePos, while a changed
 * save shows at the next IsUnLock.
 */
#include "world/base.h"
#include "app/game_world_layer.h"
#include "world/tower_base.h"
#include "world_test_support.h"

using engine::Vec2;

// Bases 1 and 2 stand 100 left and right of the world's middle at height 200, touch box (-40, -20, 80, 60).
class BaseTest : public WorldTest {
protected:
    Base* AddBase(int id) {
        Base* base = Base::CreateBase(id);
        if (base) SubLayer(MAIN_LAYER_BASE)->addChild(base);
        return base;
    }
};

TEST_F(BaseTest, StandsByTheWorldsMiddleAndFollowsItsWidth) {
    Base* base = AddBase(1);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->getPosition(), Vec2(380, 200));
    EXPECT_EQ(scene->GetAllBase().count(base->GetID()), 1u);
    EXPECT_EQ(Base::CreateBase(3), nullptr);

    TowerBase* tower = engine::create<TowerBase>();
    SubLayer(MAIN_LAYER_TOWER_BACK)->addChild(tower);
    // Once given, the tower must move along with its base: half of 1440 less 100 puts both at 620.
    base->SetTower(tower);
    SetTable("SceneConfig.xml", R"(<scene src="" size="1440,900" baseID="1,2" groundHeight="100"/>)");
    ReloadTables();
    base->OnUpdatePos();
    EXPECT_EQ(base->getPosition(), Vec2(620, 200));
    EXPECT_EQ(tower->getPosition(), Vec2(620, 200));
}

TEST_F(BaseTest, LockFollowsTheSave) {
    Base* base = AddBase(2);
    EXPECT_FALSE(base->IsUnLock());
    SaveDataCenter::GetInstance()->UnlockBase(2);
    EXPECT_TRUE(base->IsUnLock());
}

// Screen points include the world layer's scroll.
TEST_F(BaseTest, ContainsPointsOfItsTouchBoxOnScreen) {
    Base* base = AddBase(1);
    scene->GetLayer(SCENE_LAYER_WORLD)->setPositionX(-100);
    struct sCase {
        Vec2 point;
        bool inside;
    } cases[] = {{{280, 200}, true},  {{240, 180}, true},  {{320, 240}, true},
                 {{321, 200}, false}, {{380, 200}, false}, {{280, 241}, false}};
    // Scrolled by -100, the base shows at (280, 200), so its box spans x 240 to 320 and y 180 to
    // 240, edges included; (380, 200) is its unscrolled place.
    for (const sCase& c : cases)
        EXPECT_EQ(base->IsContainPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST_F(BaseTest, RemembersTheFirstTouchInsideUntilItEnds) {
    Base* base = AddBase(1);
    // Fingers 2 and 3 both land in the box; the base keeps 2, and lets go of it even though it
    // lifts far outside.
    engine::testing::touchBegin({{1, 700, 700}, {2, 380, 200}, {3, 390, 210}});
    EXPECT_EQ(base->GetTouchID(), 2);
    engine::testing::touchEnd(1, 700, 700);
    EXPECT_EQ(base->GetTouchID(), 2);
    engine::testing::touchEnd(2, 700, 700);
    EXPECT_EQ(base->GetTouchID(), -1);
    engine::testing::touchEnd(3, 390, 210);
}

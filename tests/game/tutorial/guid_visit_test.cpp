// The tutorial's visits by frames, in the worlds of the built-in friends: the hole on the visited HUD's steal
// button, then on the steal game's, none while stealing, the real steal ending the step, and the next step's
// hint at the return button.

#include "online/client_manager.h"
#include "online/energy_manager.h"
#include "online/friend_battle_wnd.h"
#include "online/steal_part.h"
#include "tutorial_test_support.h"

namespace {

using engine::Vec2;
using engine::testing::step;
using engine::testing::stepSeconds;
using engine::testing::stepUntil;
using engine::testing::tapWidget;

class GuidVisitTest : public TutorialTest {
protected:
    void TearDown() override {
        if (!ClientManager::GetInstance()->IsSelfGameRunning()) ClientManager::GetInstance()->GoToMyGame();
        TutorialTest::TearDown();
    }

    // Into a built-in friend's world, its HUD shown and its entry over.
    static void Visit(int id) {
        ASSERT_TRUE(ClientManager::GetInstance()->GotoOthersGame(id, OPEN_UI_FRIEND));
        ASSERT_TRUE(stepUntil(
            [id] {
                GameScene* scene = GameScene::GetInstance();
                return scene && scene->IsEnterTransitionDidFinish() &&
                       ClientManager::GetInstance()->GetCurGameUserID() == id && Wnd() &&
                       Wnd()->isVisible() && !scene->getChildByTag(GameScene::TAG_TOUCH_BLOCKER);
            },
            1200));
        step();
    }
    static FriendBattleWnd* Wnd() {
        return dynamic_cast<FriendBattleWnd*>(UIManager::GetInstance()->GetWndByType(WND_FRIEND_BATTLE));
    }
    static Vec2 World(const engine::Node* widget) {
        return widget->getParent()->convertToWorldSpace(widget->getPosition());
    }
    static Vec2 BackPlace() {
        return Vec2(437, engine::Director::getInstance()->getVisibleSize().height - 50);
    }
    static void ExpectHole(int target, float size, Vec2 at) {
        GuidMask* mask = Guide()->GetMask();
        ASSERT_NE(mask, nullptr);
        EXPECT_TRUE(mask->IsShow());
        EXPECT_EQ(mask->m_nCurTarget, target);
        EXPECT_FLOAT_EQ(mask->GetSize(), size);
        EXPECT_EQ(mask->GetPoint(), at);
    }
};

// Both visit steps: the way to the steal, the steal ending the step, and the next step's return hint, which
// waits 5 s while the steal game is closed and shows at once over the open game while no prize card shows.
TEST_F(GuidVisitTest, AVisitStepLeadsToTheStealAndItsNextStepBackHome) {
    const struct {
        int step;
        int friendID;
        int next;
    } cases[] = {{GUID_STEP_VISIT_FRIEND1, -1, GUID_STEP_UPGRADE_TECH2},
                 {GUID_STEP_VISIT_FRIEND2, -2, GUID_STEP_UPGRADE_LAN_GUA_TOWER}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        StartAt(c.step);
        Visit(c.friendID);
        ASSERT_EQ(Guide()->GetGuidStep(), c.step);
        step(2);
        ExpectHole(1, 110, World(Wnd()->GetGuidNode(1)));

        tapWidget(Wnd()->GetGuidNode(1));  // opens the steal game
        StealPart* part = Wnd()->GetStealPart();
        ASSERT_TRUE(stepUntil([part] { return part->IsVisible(); }, 120));
        step(30);
        ExpectHole(2, 220, World(part->GetGuidNode(1)));

        tapWidget(part->GetGuidNode(1));
        step();
        ASSERT_TRUE(part->IsStealing());
        EXPECT_FALSE(Guide()->GetMask()->IsShow()) << "no hole while the mantis steals";
        ASSERT_TRUE(stepUntil([part] { return !part->IsStealing(); }, 1200));
        EXPECT_EQ(GuidManager::GetGuidStep(), c.next);

        // The card of the stolen money hides the hole until it closes.
        stepSeconds(1.2f);
        ASSERT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_PRIZE_TIPS));
        EXPECT_FALSE(Guide()->GetMask()->IsShow());
        UIManager::GetInstance()->HideWndByType(WND_PRIZE_TIPS);
        ASSERT_TRUE(stepUntil([] { return !UIManager::GetInstance()->IsWndVisible(WND_PRIZE_TIPS); }, 120));
        step();
        ExpectHole(1, 70, BackPlace());

        engine::Node* back = WndBase::GetWidgetByName(Wnd(), "ReturnBtn");
        ASSERT_NE(back, nullptr);
        tapWidget(back);  // closes the steal game
        ASSERT_TRUE(stepUntil([part] { return !part->IsVisible(); }, 120));
        step();
        ASSERT_FALSE(part->IsVisible());
        EXPECT_FALSE(Guide()->GetMask()->IsShow()) << "the hint waits";
        stepSeconds(5.1f);
        ExpectHole(2, 70, BackPlace());
        const engine::Rect box = back->getBoundingBox();
        EXPECT_TRUE(engine::Rect(back->getParent()->convertToWorldSpace(box.origin), box.size)
                        .containsPoint(BackPlace()))
            << "the hint sits on the return button";

        tapWidget(back);
        ASSERT_TRUE(stepUntil([] { return ClientManager::GetInstance()->IsSelfGameRunning(); }, 600));
        engine::testing::runEmptyScene();
        step(2);
    }
}

}  // namespace

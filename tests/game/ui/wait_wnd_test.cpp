/*
 * Steps the clock through the life of the waiting window: it blocks touches from the start, shows
 * its grey layer, bird and dots about half a second later, and hides itself after a minute.
 * Widgets are looked up by name through the manager, so the window must have been shown before a
 * helper is used.
 */
#include <string>

#include "dialog_test_support.h"
#include "engine/actions/action_manager.h"
#include "engine/app/director.h"
#include "ui/wait_wnd.h"

namespace {

class WaitWndTest : public DialogTest {
protected:
    engine::Node* Widget(const std::string& name) { return Manager()->GetWidgetByName(WND_WAIT, name); }
    // Draws the three dots as text, first dot on the left: "o" for visible, "-" for hidden, so
    // "-oo" means only the first is off.
    std::string Dots() {
        std::string dots;
        for (const char* name : {"dot1", "dot2", "dot3"}) dots += Widget(name)->isVisible() ? "o" : "-";
        return dots;
    }
};

TEST_F(WaitWndTest, BlocksAtOnceAndDarkensWithTheBirdAndDotsLater) {
    Manager()->ShowWndByType(WND_WAIT);
    EXPECT_TRUE(Manager()->IsWndVisible(WND_WAIT));
    EXPECT_TRUE(Widget("TouchBg")->isVisible());
    EXPECT_FALSE(Widget("GreyBg")->isVisible());
    EXPECT_FALSE(Widget("brid")->isVisible());
    EXPECT_EQ("---", Dots());
    // Claiming the back key keeps it from the windows underneath.
    EXPECT_TRUE(Manager()->GetWndByType(WND_WAIT)->OnReturnKey());

    engine::testing::stepSeconds(0.52f);
    EXPECT_TRUE(Widget("GreyBg")->isVisible());
    EXPECT_TRUE(Widget("brid")->isVisible());
    // One dot count per 0.2 s: 0-2 add dots, 3-5 take the first ones away.
    std::string seen = Dots();
    for (int i = 0; i < 6; ++i) {
        engine::testing::stepSeconds(0.2f);
        seen += " " + Dots();
    }
    // Seven samples over 1.2 s: six counts of 0.2 s make one full round, so the last equals the
    // first.
    EXPECT_EQ("ooo -oo --o --- o-- oo- ooo", seen);

    Manager()->HideWndByType(WND_WAIT);
    EXPECT_EQ(nullptr, Manager()->GetWndByType(WND_WAIT)->getParent());
}

TEST_F(WaitWndTest, HidesItselfAfterAMinuteAndStartsAfreshWhenShownAgain) {
    Manager()->ShowWndByType(WND_WAIT);
    engine::Node* bird = Widget("brid");
    engine::Vec2 home = bird->getPosition();
    engine::testing::stepSeconds(60.1f, 0.1f);
    WndBase* window = Manager()->GetWndByType(WND_WAIT);
    EXPECT_FALSE(window->isVisible());
    // Unlike a hide through the manager, the timeout only makes the window invisible and leaves it
    // on the canvas.
    EXPECT_EQ(m_pCanvas, window->getParent());

    engine::testing::stepSeconds(0.15f);  // the bird is somewhere up its bob
    Manager()->ShowWndByType(WND_WAIT);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(Widget("GreyBg")->isVisible());
    EXPECT_EQ(home, bird->getPosition());
    EXPECT_EQ(1, bird->getNumberOfRunningActions());  // the earlier bob was stopped
    engine::testing::stepSeconds(0.3f);
    EXPECT_NEAR(home.y + 10, bird->getPositionY(), 0.5f);
    // With the 0.3 s above this makes 59.3 s since the second show, just short of the minute, so
    // the timer must have begun again.
    engine::testing::stepSeconds(59.0f, 0.1f);
    EXPECT_TRUE(window->isVisible());
}

}  // namespace

/*
 * Checks what the battle window shows for money, tickets, coins, income and energy, and how it
 * reacts to messages and taps. Most tests change the record, the scene or the energy manager and
 * then step a frame, because the window carries such values to its widgets in its frame update.
 * Hands and Shown read the result back from the widgets by name. The last test leaves the window
 * aside and drives a TopPart by hand on a node tree of its own.
 */
#include "panels/battle_wnd.h"
#include "common/tools.h"
#include "data/global_data.h"
#include "engine/ui/loading_bar.h"
#include "online/energy_manager.h"
#include "panels/top_part.h"
#include "panels/ui_remind_manager.h"
#include "panels_test_support.h"

class BattleWndTest : public PanelsTest {
protected:
    BattleWnd* Hud() { return Window<BattleWnd>(WND_BATTLE); }
    engine::Node* Barn() { return Widget(WND_BATTLE, "BarnPart"); }
    // A widget that is not found counts as hidden.
    static bool Shown(engine::Node* node) { return node && node->isVisible(); }
    // Which of the five hands are lit, as "1" or "0" from hand 1 to hand 5.
    std::string Hands() {
        std::string lit;
        for (int i = 1; i <= 5; ++i) {
            bool on = Shown(Widget(WND_BATTLE, "Hand" + std::to_string(i)));
            // Each hand has a lit and a dark picture, and just one of the two may show. A pair
            // missing from the layout fails here too, since both would count as hidden.
            EXPECT_NE(on, Shown(Widget(WND_BATTLE, "HandDark" + std::to_string(i)))) << i;
            lit += on ? "1" : "0";
        }
        return lit;
    }
};

TEST_F(BattleWndTest, TheFirstFrameWritesEveryValueAndLaterOnlyChangesAreWritten) {
    ASSERT_NE(Hud(), nullptr);
    ASSERT_TRUE(Hud()->isVisible());
    EXPECT_TRUE(UIRemindManager::GetInstance()->HasCallBack(Hud()));
    EXPECT_EQ(TextOf(Barn(), "CoinFlag"), "<none>");
    EXPECT_EQ(TextOf(Widget(WND_BATTLE, "CoinFlag"), "Num"), "0");
    EXPECT_EQ(TextOf(Widget(WND_BATTLE, "TicketFlag"), "Num"), "0");
    EXPECT_EQ(TextOf(Widget(WND_BATTLE, "DPSFlag"), "Num"), "0");
    EXPECT_EQ(Hands(), "11111");  // energy never used is full
    // A text changed behind the window's back stays until its value changes.
    auto* money = WndBase::FindWidget<engine::ui::Text>(Widget(WND_BATTLE, "CoinFlag"), "Num");
    // The money is still 0, so a window that wrote its texts every frame would replace the "x" in
    // the next step.
    money->setString("x");
    step(1);
    EXPECT_EQ(money->getString(), "x");
    Record()->m_llMoney = 1500;
    Record()->m_nTicket = 7;
    step(1);
    EXPECT_EQ(money->getString(), GetMoneyString(1500));
    EXPECT_EQ(TextOf(Widget(WND_BATTLE, "TicketFlag"), "Num"), "7");
}

TEST_F(BattleWndTest, TheWarningBarShowsFromEightyPercentOfTheCap) {
    struct Case {
        int coins;
        bool warn;
    };
    // The cap is 50 coins and 80 percent of it is 40, so 39 coins (78 percent) keep the plain bar
    // and 40 bring the warning bar.
    for (Case c : {Case{39, false}, Case{40, true}}) {
        SCOPED_TRACE(c.coins);
        // The loop runs over a copy of the coin map, since removing coins changes the scene's own
        // map during the walk.
        for (auto& entry : std::map<int, Coin*>(scene->GetAllCoin())) entry.second->removeFromParent();
        for (int i = 0; i < c.coins; ++i) AddCoin(20, 20, engine::Vec2(10 + i * 20, 500));
        step(1);
        ASSERT_EQ(scene->GetCurCoinNum(), c.coins);
        EXPECT_EQ(Widget(WND_BATTLE, "BarnBar")->isVisible(), !c.warn);
        EXPECT_EQ(Widget(WND_BATTLE, "BarnWarnBar")->isVisible(), c.warn);
        EXPECT_EQ(TextOf(Barn(), "CoinNum"), std::to_string(c.coins) + "/50");
        auto* bar = dynamic_cast<engine::ui::LoadingBar*>(Widget(WND_BATTLE, "BarnWarnBar"));
        // One coin is 2 percent of the cap of 50, so 39 coins give 78. The warning bar's
        // percentage is kept up to date even while it is hidden.
        EXPECT_FLOAT_EQ(bar->getPercent(), c.coins * 2.0f);
    }
}

TEST_F(BattleWndTest, TheBadgeShowsANewBestFromTheMinimumAndRefreshesOnlyOnABetterOne) {
    engine::Node* badge = Hud()->GetMaxDpsNode();
    scene->AddMoneyForDps(99);  // a best, but below "min"
    step(1);
    EXPECT_FALSE(badge->isVisible());
    // The amounts add up: 99 + 1 = 100 just reaches the minimum, and the badge shows the sum.
    scene->AddMoneyForDps(1);
    step(1);
    ASSERT_TRUE(badge->isVisible());
    EXPECT_EQ(TextOf(badge, "Num"), GetMoneyString(100));
    EXPECT_FLOAT_EQ(Hud()->GetBadgeTimer(), 0.1f);
    step(3);  // the same income: no refresh, the timer stands
    EXPECT_FLOAT_EQ(Hud()->GetBadgeTimer(), 0.1f);
    // Frames with a better income run the timer down; at 0 the label is replaced by a clone.
    for (int frame = 0; frame < 7; ++frame) {
        scene->AddMoneyForDps(10);
        step(1);
    }
    EXPECT_GT(Hud()->GetBadgeTimer(), 0);
    EXPECT_EQ(badge->getChildByTag(1)->getParent(), badge);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(badge->getChildByTag(1))->getString(), GetMoneyString(170));
}

TEST_F(BattleWndTest, HandsLightFromTheFifthDown) {
    struct Case {
        int units;
        const char* lit;
    };
    Record()->m_llEnergyRefillBeginTime = 1;  // used once: the record's units count
    // Two units light hands 4 and 5. Seven units are more than there are hands and light all five.
    for (Case c : {Case{0, "00000"}, Case{2, "00011"}, Case{5, "11111"}, Case{7, "11111"}}) {
        SCOPED_TRACE(c.units);
        Record()->m_nEnergyUnitNum = c.units;
        // The manager works on its own loaded state, so a change to the record counts only after
        // this call.
        EnergyManager::GetInstance()->LoadSavedData();
        step(1);
        EXPECT_EQ(Hands(), c.lit);
    }
}

TEST_F(BattleWndTest, AMessageShakesTheCoinPanelOnlyWhileShown) {
    step(30);  // the slide-in ends
    engine::Vec2 home = Barn()->getPosition();
    // The offset stands for a panel caught in the middle of a shake. A new message must first put
    // it back home, or repeated shakes would make it drift.
    Barn()->setPosition(home + engine::Vec2(5, 5));
    UIManager::GetInstance()->OnMsgByType(WND_BATTLE, "", 0, 0);
    EXPECT_EQ(Barn()->getPosition(), home);
    UIManager::GetInstance()->HideWndByType(WND_BATTLE);
    step(30);
    engine::Vec2 away = Barn()->getPosition();
    // Sent to the window directly, so it is the window's own check for being hidden that keeps the
    // panel still.
    Hud()->OnMsg("", 0, 0);
    EXPECT_EQ(Barn()->getPosition(), away);
    EXPECT_FALSE(UIRemindManager::GetInstance()->HasCallBack(Hud()));
}

TEST_F(BattleWndTest, ButtonsCountTheirTapsOnlyInTheFirstTutorialStep) {
    for (int guidStep : {100, 200}) {
        SCOPED_TRACE(guidStep);
        // Marks a new starting point in each round, so the tap counted at step 100 is not counted
        // again at step 200.
        MarkRequests();
        Record()->m_nGuidStep = guidStep;
        Tap(Widget(WND_BATTLE, "SocialBtn"));
        EXPECT_EQ(CountEvents("SocialClickNum"), guidStep == 100 ? 1 : 0);
        // No social window yet: the HUD comes back at once.
        EXPECT_TRUE(Hud()->isVisible());
    }
}

TEST_F(BattleWndTest, TheTopBarDrawsThreeUnitsAndSlidesIntoPlace) {
    engine::Node* root = engine::Node::create();
    root->setPositionY(800);
    for (int i = 1; i <= 5; ++i) {
        auto add = [root](const std::string& name) {
            engine::Node* node = engine::Node::create();
            node->setName(name);
            root->addChild(node);
        };
        add("StealIcon" + std::to_string(i));
        add("StealIconDark" + std::to_string(i));
    }
    // Neither the root nor the bar has a parent to hold it, so the test retains both and releases
    // them at the end, the bar before the root it works on.
    root->retain();
    TopPart* bar = TopPart::create(root);
    ASSERT_NE(bar, nullptr);
    bar->retain();
    Record()->m_llEnergyRefillBeginTime = 1;
    Record()->m_nEnergyUnitNum = 3;
    EnergyManager::GetInstance()->LoadSavedData();
    bar->OnShow();
    // OnShow places the bar 100 above its resting height of 800, and the updates below bring it
    // down.
    EXPECT_FLOAT_EQ(root->getPositionY(), 900);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(root->getChildByName("StealIconDark" + std::to_string(i))->isVisible(), i <= 2) << i;
    // The limit of 200 frames turns a slide that never ends into a failed check instead of a hang.
    for (int frame = 0; frame < 200 && bar->IsSliding(); ++frame) bar->update(kDt);
    EXPECT_FALSE(bar->IsSliding());
    EXPECT_FLOAT_EQ(root->getPositionY(), 800);
    bar->release();
    root->release();
}

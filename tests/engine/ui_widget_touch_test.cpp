/*
 * Sends simulated touches to a button inside a panel and compares the callbacks it receives with
 * an expected list. The fixture builds both widgets for every test, and record() writes touch and
 * click callbacks into one shared vector, so their relative order is checked too. A table covers
 * the hit, visibility and clipping rules, while the other tests cover highlighting, swallowing,
 * removal from a callback, and pausing. Two tests call SetUp and TearDown themselves to get fresh
 * widgets for each case.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/testing/test_support.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "ui_test_support.h"

using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::Widget;
namespace t = engine::testing;

namespace {

using Events = std::vector<std::string>;

std::string nameOf(Widget::TouchEventType type) {
    switch (type) {
        case Widget::TouchEventType::BEGAN:
            return "began";
        case Widget::TouchEventType::MOVED:
            return "moved";
        case Widget::TouchEventType::ENDED:
            return "ended";
        case Widget::TouchEventType::CANCELED:
            return "canceled";
    }
    // Reached only by a value outside the four enumerators. With no default label above, compilers
    // can warn when a new enumerator is not handled.
    return "?";
}

// Both listeners keep the bare pointer, so the vector must outlive every touch the widget can
// still receive.
void record(Widget* widget, Events* events) {
    widget->addTouchEventListener(
        [events](engine::Ref*, Widget::TouchEventType type) { events->push_back(nameOf(type)); });
    widget->addClickEventListener([events](engine::Ref*) { events->push_back("click"); });
}

class WidgetTouchTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Needed because the table test runs SetUp repeatedly on one fixture object, and events of
        // the previous case would otherwise remain.
        events.clear();
        panel = Layout::create();
        panel->setContentSize(Size(400.0f, 400.0f));
        scene->addChild(panel);
        // Covers x 50..150, y 75..125.
        button = Button::create();
        button->setContentSize(Size(100.0f, 50.0f));
        button->setPosition(Vec2(100.0f, 100.0f));
        panel->addChild(button);
        record(button, &events);
    }

    Layout* panel = nullptr;
    Button* button = nullptr;
    Events events;
};

// The panel and button are passed to arrange as arguments because the table is built before SetUp
// replaces them for each case.
struct TouchCase {
    const char* name;
    std::function<void(Layout* panel, Button* button)> arrange;
    std::function<void()> touches;
    Events expected;
};

// Presses and releases at one point with no move between, so a tap yields no "moved".
void tapAt(float x, float y) {
    t::touchBegin(1, x, y);
    t::touchEnd(1, x, y);
}

TEST_F(WidgetTouchTest, TouchSequencesGiveTheEventsOfTheVisibilityAndHitRules) {
    auto nothing = [](Layout*, Button*) {};
    // The tap at (50, 75) shows that the button's lower left corner belongs to it, while x 151 is
    // one past its right edge. A touch that began inside keeps sending "moved" outside the button,
    // and only the place of release decides between "ended" with a click and "canceled".
    const std::vector<TouchCase> cases = {
        {"tap inside", nothing, [] { tapAt(100, 100); }, {"began", "ended", "click"}},
        {"tap on the corner counts", nothing, [] { tapAt(50, 75); }, {"began", "ended", "click"}},
        {"began outside", nothing, [] { tapAt(151, 100); }, {}},
        {"released outside",
         nothing,
         [] {
             t::touchBegin(1, 100, 100);
             t::touchMove(1, 300, 300);
             t::touchEnd(1, 300, 300);
         },
         {"began", "moved", "canceled"}},
        {"moved out and back in",
         nothing,
         [] {
             t::touchBegin(1, 100, 100);
             t::touchMove(1, 300, 300);
             t::touchMove(1, 120, 110);
             t::touchEnd(1, 120, 110);
         },
         {"began", "moved", "moved", "ended", "click"}},
        {"cancelled by the system",
         nothing,
         [] {
             t::touchBegin(1, 100, 100);
             t::touchCancel(1, 100, 100);
         },
         {"began", "canceled"}},
        {"disabled", [](Layout*, Button* b) { b->setEnabled(false); }, [] { tapAt(100, 100); }, {}},
        {"touch disabled",
         [](Layout*, Button* b) { b->setTouchEnabled(false); },
         [] { tapAt(100, 100); },
         {}},
        {"hidden", [](Layout*, Button* b) { b->setVisible(false); }, [] { tapAt(100, 100); }, {}},
        {"hidden ancestor", [](Layout* p, Button*) { p->setVisible(false); }, [] { tapAt(100, 100); }, {}},
        {"disabled widget ancestor",
         [](Layout* p, Button*) { p->setEnabled(false); },
         [] { tapAt(100, 100); },
         {}},
        {"clipped away by a clipping ancestor",
         [](Layout* p, Button*) {
             // The clip now ends at x 90, so of the button's 50 to 150 only 50 to 90 can be
             // pressed. That leaves 120 out and 80 in.
             p->setClippingEnabled(true);
             p->setContentSize(Size(90.0f, 400.0f));
         },
         [] { tapAt(120, 100); },
         {}},
        {"inside the clipping ancestor",
         [](Layout* p, Button*) {
             p->setClippingEnabled(true);
             p->setContentSize(Size(90.0f, 400.0f));
         },
         [] { tapAt(80, 100); },
         {"began", "ended", "click"}},
        {"released outside the clip but on the button",
         [](Layout* p, Button*) {
             p->setClippingEnabled(true);
             p->setContentSize(Size(90.0f, 400.0f));
         },
         [] {
             // The clip is tested when the touch begins but not when it ends: x 120 is clipped
             // away, yet it lies on the button and counts as a click.
             t::touchBegin(1, 80, 100);
             t::touchEnd(1, 120, 100);
         },
         {"began", "ended", "click"}},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the panel and button, so the changes made by one case cannot affect the next.
        // It must come before arrange, which works on the new widgets.
        SetUp();
        c.arrange(panel, button);
        c.touches();
        EXPECT_EQ(events, c.expected);
        // However the touch ended, and even if it never began, no highlight may be left behind.
        EXPECT_FALSE(button->isHighlighted());
        TearDown();
    }
}

TEST_F(WidgetTouchTest, HighlightFollowsTheFingerAndPositionsAreRecorded) {
    t::touchBegin(1, 60, 80);
    EXPECT_TRUE(button->isHighlighted());
    t::touchMove(1, 200, 80);
    EXPECT_FALSE(button->isHighlighted());
    t::touchMove(1, 140, 120);
    EXPECT_TRUE(button->isHighlighted());
    t::touchEnd(1, 141, 121);
    EXPECT_FALSE(button->isHighlighted());
    // Each phase stores its own position. The move position is that of the last move, (140, 120),
    // and is not overwritten by the release at (141, 121).
    EXPECT_EQ(button->getTouchBeganPosition(), Vec2(60, 80));
    EXPECT_EQ(button->getTouchMovePosition(), Vec2(140, 120));
    EXPECT_EQ(button->getTouchEndPosition(), Vec2(141, 121));
}

TEST_F(WidgetTouchTest, ReleaseIsTestedWhereTheWidgetIsAtTheEnd) {
    t::touchBegin(1, 100, 100);
    // The button moves away under a resting finger. The release at its new place still clicks, so
    // the hit area is worked out afresh at the end and not kept from the press.
    button->setPosition(Vec2(300.0f, 300.0f));
    t::touchEnd(1, 300, 300);
    EXPECT_EQ(events, (Events{"began", "ended", "click"}));
}

TEST_F(WidgetTouchTest, SwallowingDecidesWhetherAWidgetBelowHearsTheTouch) {
    for (bool swallow : {true, false}) {
        SCOPED_TRACE(swallow ? "swallowing" : "not swallowing");
        SetUp();
        Button* above = Button::create();
        above->setContentSize(Size(100.0f, 50.0f));
        above->setPosition(Vec2(100.0f, 100.0f));
        above->setSwallowTouches(swallow);
        Events aboveEvents;
        record(above, &aboveEvents);
        // Added after the fixture's button with the same position and size, so it lies on top and
        // gets the touch first.
        panel->addChild(above);
        tapAt(100, 100);
        EXPECT_EQ(aboveEvents, (Events{"began", "ended", "click"}));
        // Without swallowing, the lower button hears the complete sequence, click included, and
        // not just the press.
        EXPECT_EQ(events, (swallow ? Events{} : Events{"began", "ended", "click"}));
        TearDown();
    }
}

TEST_F(WidgetTouchTest, ATouchBlockingPanelTakesTouchesOnlyWhileVisible) {
    Layout* blocker = Layout::create();
    blocker->setContentSize(Size(720.0f, 1280.0f));
    // A layout ignores touches by default, so without this call it would let them through.
    blocker->setTouchEnabled(true);
    Events blockerEvents;
    record(blocker, &blockerEvents);
    scene->addChild(blocker);

    tapAt(100, 100);
    EXPECT_EQ(events, Events{});
    EXPECT_EQ(blockerEvents, (Events{"began", "ended", "click"}));

    blocker->setVisible(false);
    // Hiding alone is enough to let touches through again. The first tap left nothing in events,
    // so the three entries come from this one.
    tapAt(100, 100);
    EXPECT_EQ(events, (Events{"began", "ended", "click"}));
}

TEST_F(WidgetTouchTest, ACallbackMayRemoveTheWidgetOrItsWholePanel) {
    // This replaces the touch listener set by record(), so each name appears once, while the click
    // listener stays. The click still arrives after the ended callback has taken the panel out of
    // the scene, so the button must survive until the touch is fully handled.
    button->addTouchEventListener([this](engine::Ref*, Widget::TouchEventType type) {
        events.push_back(nameOf(type));
        if (type == Widget::TouchEventType::ENDED) panel->removeFromParent();
    });
    tapAt(100, 100);
    EXPECT_EQ(events, (Events{"began", "ended", "click"}));
    EXPECT_EQ(scene->getChildrenCount(), 0);
    t::step(1);
    tapAt(100, 100);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(WidgetTouchTest, ATouchWhoseEndWasMissedWhilePausedDoesNotBlockTheNextOne) {
    t::touchBegin(1, 100, 100);
    // A paused button does not hear the release, so its first touch stays open. The next press
    // must start a new sequence, and no "canceled" is reported for the lost one.
    button->pause();
    t::touchEnd(1, 100, 100);
    button->resume();
    tapAt(100, 100);
    EXPECT_EQ(events, (Events{"began", "began", "ended", "click"}));
}

TEST_F(WidgetTouchTest, ADisabledButtonShowsItsDisabledPicture) {
    // The arguments are the normal, pressed and disabled pictures. None is registered, so the test
    // compares the chosen paths and does not depend on loading.
    button->loadTextures("UI/n.png", "UI/p.png", "UI/d.png");
    EXPECT_EQ(button->getShownTexture().getPath(), "UI/n.png");
    t::touchBegin(1, 100, 100);
    EXPECT_EQ(button->getShownTexture().getPath(), "UI/p.png");
    t::touchEnd(1, 100, 100);
    button->setEnabled(false);
    EXPECT_EQ(button->getShownTexture().getPath(), "UI/d.png");
    button->setEnabled(true);
    EXPECT_EQ(button->getShownTexture().getPath(), "UI/n.png");
}

TEST_F(WidgetTouchTest, TestDispatchCallsTheCallbacksWithThePositionsSet) {
    button->setVisible(false);
    // Direct dispatch skips the visibility and hit tests, so even a hidden button reacts. ENDED
    // brings the click with it, and the given point is stored as the end position.
    button->dispatchTouchEventForTest(Widget::TouchEventType::ENDED, Vec2(5.0f, 6.0f));
    EXPECT_EQ(events, (Events{"ended", "click"}));
    EXPECT_EQ(button->getTouchEndPosition(), Vec2(5.0f, 6.0f));
}

}  // namespace

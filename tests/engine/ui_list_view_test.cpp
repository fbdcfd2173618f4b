/*
 * Checks how a list view places its rows, scrolls, reports movement and shares touches with the
 * buttons inside the rows. Each test starts with an empty list of 200 by 300 at (10, 20) and fills
 * it with clones of one model row, so expected positions follow from rows of 50 and gaps of 10. Y
 * grows upwards: items are placed from the bottom of an inner container, and that container is
 * moved within the view. With eight rows it is 470 high, so y = -170 shows the top and y = 0 the
 * bottom. Touches are given in world coordinates, which add the list's own position.
 */
#include <string>
#include <vector>

#include "engine/testing/test_support.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::ListView;
using engine::ui::ScrollView;
using engine::ui::Text;
using engine::ui::Widget;
namespace t = engine::testing;

namespace {

// A 100 x 50 row named "row" holding a text "Label" and a 40 x 40 button "Go" at its middle.
Layout* makeRow() {
    // The row is returned without a parent, so it can serve as the list's model or be inserted as
    // an item. The names set here are what the tests use to find the parts again in clones.
    Layout* row = Layout::create();
    row->setName("row");
    row->setContentSize(Size(100.0f, 50.0f));
    Text* label = Text::create("row", "", 20.0f);
    label->setName("Label");
    row->addChild(label);
    Button* go = Button::create();
    go->setName("Go");
    go->setContentSize(Size(40.0f, 40.0f));
    go->setPosition(Vec2(50.0f, 25.0f));
    row->addChild(go);
    return row;
}

// Gives the rows' y positions in item order, so one comparison covers their order, count and
// spacing.
std::vector<float> itemYs(const ListView* list) {
    std::vector<float> ys;
    for (Widget* item : list->getItems()) ys.push_back(item->getPositionY());
    return ys;
}

class ListViewTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // One test runs SetUp again by hand, and events of its earlier round must not remain.
        events.clear();
        // A 200 x 300 vertical list at (10, 20) with 10 points between rows.
        list = ListView::create();
        list->setContentSize(Size(200.0f, 300.0f));
        list->setPosition(Vec2(10.0f, 20.0f));
        list->setItemsMargin(10.0f);
        // The model is the pattern for default items; pushRows works only once it is set.
        list->setItemModel(makeRow());
        // Everything other than SCROLLING is recorded as "moved", so tests can compare the order
        // of events as plain words.
        list->addEventListener([this](engine::Ref*, ScrollView::EventType type) {
            events.push_back(type == ScrollView::EventType::SCROLLING ? "scrolling" : "moved");
        });
        scene->addChild(list);
    }

    void pushRows(int count) {
        for (int i = 0; i < count; ++i) list->pushBackDefaultItem();
    }

    ListView* list = nullptr;
    std::vector<std::string> events;
};

TEST_F(ListViewTest, DefaultItemsAreDeepClonesStackedFromTheTopAndCentred) {
    pushRows(3);
    ASSERT_EQ(list->getItems().size(), 3u);
    Widget* first = list->getItem(0);
    EXPECT_NE(first, list->getItemModel());
    // The model itself never becomes a row, so changing or removing rows leaves the pattern
    // intact.
    EXPECT_EQ(list->getItemModel()->getParent(), nullptr);
    EXPECT_EQ(first->getName(), "row");
    EXPECT_NE(dynamic_cast<Text*>(first->getChildByName("Label")), nullptr);
    EXPECT_NE(dynamic_cast<Button*>(first->getChildByName("Go")), nullptr);
    EXPECT_EQ(first->getParent(), list->getInnerContainer());
    // The first row's bottom is at 300 - 50 = 250, and each further row lies 50 + 10 lower.
    EXPECT_EQ(itemYs(list), (std::vector<float>{250.0f, 190.0f, 130.0f}));
    // Centred across the list: (200 - 100) / 2.
    EXPECT_FLOAT_EQ(first->getPositionX(), 50.0f);
    // Three rows need only 170, but the container is never smaller than the view.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200.0f, 300.0f));
}

TEST_F(ListViewTest, AListLongerThanTheViewShowsItsTopAndLaysOutAtOnceOnEveryChange) {
    pushRows(8);  // 8 x 50 + 7 x 10 = 470 high
    EXPECT_EQ(list->getInnerContainerSize(), Size(200.0f, 470.0f));
    // 300 - 470 = -170 lines the container's top up with the view's top.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -170.0f);
    EXPECT_FLOAT_EQ(list->getItem(0)->getPositionY(), 420.0f);

    // Kept as a pointer to follow the same row while its index and position change.
    Widget* third = list->getItem(2);
    list->removeItem(1);
    EXPECT_EQ(list->getIndex(third), 1);
    // Seven rows are 410 high, and the second one starts at 410 - 50 - 60 = 300. The container
    // moves to 300 - 410 = -110, so the list still shows its top.
    EXPECT_FLOAT_EQ(third->getPositionY(), 300.0f);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -110.0f);

    Layout* custom = makeRow();
    custom->setContentSize(Size(100.0f, 90.0f));
    list->insertCustomItem(custom, 0);
    EXPECT_EQ(list->getIndex(custom), 0);
    EXPECT_FLOAT_EQ(custom->getPositionY(), 420.0f);  // 90 + 7 x 50 + 7 x 10 = 510 high
    // One gap of 10 and the row's own 50 below the custom item at 420.
    EXPECT_FLOAT_EQ(list->getItem(1)->getPositionY(), 360.0f);

    // The child order follows the item order.
    std::vector<engine::Node*> children;
    for (engine::Node* child : list->getInnerContainer()->getChildren()) children.push_back(child);
    // Asserted before the loop, which uses the same index for both lists.
    ASSERT_EQ(children.size(), list->getItems().size());
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(children[i], list->getItem(static_cast<ssize_t>(i)));

    list->removeLastItem();
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    // An emptied list falls back to the size of the view, with nothing left to scroll.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200.0f, 300.0f));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0.0f);
}

TEST_F(ListViewTest, AnItemResizedLaterMovesAtTheNextLayout) {
    pushRows(2);
    // Changing a row's size does not tell the list, so the second row stays at 190 until
    // refreshView runs.
    list->getItem(0)->setContentSize(Size(100.0f, 80.0f));
    EXPECT_FLOAT_EQ(list->getItem(1)->getPositionY(), 190.0f);
    list->refreshView();
    // The taller row now starts at 300 - 80 = 220, and the next at 220 - 10 - 50 = 160.
    EXPECT_FLOAT_EQ(list->getItem(0)->getPositionY(), 220.0f);
    EXPECT_FLOAT_EQ(list->getItem(1)->getPositionY(), 160.0f);
}

TEST_F(ListViewTest, AnItemThatRemovesItselfLeavesTheList) {
    pushRows(3);
    Widget* middle = list->getItem(1);
    // The row is removed through the node tree and not through the list, which must still drop it
    // from its items and close the gap: the last row rises from 130 to 190.
    middle->removeFromParent();
    EXPECT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(itemYs(list), (std::vector<float>{250.0f, 190.0f}));
}

TEST_F(ListViewTest, SettingTheInnerPositionNeverClampsAndReportsInsideTheCall) {
    pushRows(8);
    events.clear();
    int seenInside = 0;
    // Takes the place of the fixture's listener and counts moves only. The counts are compared
    // right after each call with no frame in between, so a report that came later would be missed.
    list->addEventListener([&](engine::Ref*, ScrollView::EventType type) {
        if (type == ScrollView::EventType::CONTAINER_MOVED) ++seenInside;
    });
    // Lies beyond the ends in both directions, and is kept exactly as given.
    list->setInnerContainerPosition(Vec2(-500.0f, 900.0f));
    EXPECT_EQ(seenInside, 1);
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(-500.0f, 900.0f));
    // Moving the container node directly, past the list's own setter, is reported as well.
    list->getInnerContainer()->setPositionX(-400.0f);
    EXPECT_EQ(seenInside, 2);
    list->setInnerContainerPosition(Vec2(-400.0f, 900.0f));
    EXPECT_EQ(seenInside, 2);  // nothing moved
    list->jumpToBottom();
    EXPECT_EQ(seenInside, 3);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0.0f);
    list->jumpToTop();
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -170.0f);
    list->addEventListener(nullptr);
    list->jumpToBottom();
    // The fourth report came from jumpToTop; with a null listener the last jump is not reported.
    EXPECT_EQ(seenInside, 4);
}

TEST_F(ListViewTest, TheListenerMayChangeItemsAndThePositionInsideTheEvent) {
    pushRows(8);
    int calls = 0;
    // The listener causes further events from inside an event, so it is entered again before it
    // has returned. The limit of ten items is what ends this recursion.
    list->addEventListener([&](engine::Ref*, ScrollView::EventType) {
        ++calls;
        if (list->getItems().size() < 10) {
            list->insertDefaultItem(0);
            list->setInnerContainerPosition(Vec2(0.0f, -50.0f));
        }
    });
    list->setInnerContainerPosition(Vec2(0.0f, -20.0f));
    EXPECT_EQ(list->getItems().size(), 10u);
    // Only a lower bound, because the inserts may move the container and report that too.
    EXPECT_GE(calls, 3);
    // The position set inside the event stands; the outer call must not put its own -20 back when
    // it returns.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0.0f, -50.0f));
}

TEST_F(ListViewTest, AHorizontalListRunsLeftToRightCentredAndKeepsItsInnerX) {
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    pushRows(3);  // 3 x 100 + 2 x 10 = 320 wide
    // The width grows with the items, while the height stays that of the view.
    EXPECT_EQ(list->getInnerContainerSize(), Size(320.0f, 300.0f));
    EXPECT_FLOAT_EQ(list->getItem(0)->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(list->getItem(1)->getPositionX(), 110.0f);
    // Centred across the list, which is now the vertical direction: (300 - 50) / 2 = 125.
    EXPECT_FLOAT_EQ(list->getItem(2)->getPositionY(), 125.0f);
    list->setInnerContainerPosition(Vec2(-60.0f, 0.0f));
    list->pushBackDefaultItem();
    // Unlike a vertical list, which moves back to its top, a horizontal one keeps its place when
    // an item is added.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, -60.0f);
    EXPECT_FLOAT_EQ(list->getItem(3)->getPositionX(), 330.0f);
    list->setGravity(ListView::Gravity::BOTTOM);
    // The new gravity acts at once, without a call to refreshView.
    EXPECT_FLOAT_EQ(list->getItem(3)->getPositionY(), 0.0f);
}

TEST_F(ListViewTest, ScrollToBottomRunsOnTheViewsUpdateAndEndsExactlyOnTarget) {
    for (bool attenuated : {false, true}) {
        SCOPED_TRACE(attenuated ? "attenuated" : "linear");
        // SetUp and TearDown are called by hand so that the second round starts with a new list at
        // its top.
        SetUp();
        pushRows(8);  // top at -170
        list->scrollToBottom(0.6f, attenuated);
        // The call only starts the movement; nothing moves until the next update.
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -170.0f);
        events.clear();
        t::step(1, 0.1f);
        float linear = -170.0f + 170.0f * (0.1f / 0.6f);
        // After 0.1 of 0.6 seconds a sixth of the time has passed. Linear movement has then
        // covered 1/6 of the way, giving about -141.7, while the eased one has covered 1 - (5/6)^2
        // = 11/36, giving about -118.1.
        float eased = -170.0f + 170.0f * (1.0f - (1.0f - 1.0f / 6.0f) * (1.0f - 1.0f / 6.0f));
        EXPECT_NEAR(list->getInnerContainerPosition().y, attenuated ? eased : linear, 1e-3);
        // Movement started by the program is reported as moved, without the scrolling event that a
        // drag adds.
        EXPECT_EQ(events, std::vector<std::string>{"moved"});
        t::step(5, 0.1f);
        // Compared exactly: rounding over six steps of 0.1 must not leave the list just short of
        // its end.
        EXPECT_EQ(list->getInnerContainerPosition().y, 0.0f);
        EXPECT_FALSE(list->isAutoScrolling());
        TearDown();
    }
}

TEST_F(ListViewTest, ADragOnARowCancelsItsButtonAndScrollsTheList) {
    pushRows(8);
    Button* go = static_cast<Button*>(list->getItem(0)->getChildByName("Go"));
    std::vector<std::string> buttonEvents;
    go->addTouchEventListener([&](engine::Ref*, Widget::TouchEventType type) {
        buttonEvents.push_back(type == Widget::TouchEventType::CANCELED ? "canceled" : "other");
    });
    // The first row's button sits at list (100, 145 + 25) -> world (110, 295).
    t::touchBegin(1, 110, 295);
    // Five points are too few for the list to take over, so the button receives the move as well
    // as the start.
    t::touchMove(1, 110, 290);
    EXPECT_EQ(buttonEvents, (std::vector<std::string>{"other", "other"}));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -170.0f);
    events.clear();
    t::touchMove(1, 110, 335);  // 40 up from the start: taken over
    EXPECT_EQ(buttonEvents.back(), "canceled");
    // The full 40 points from where the touch began count at once, including the small move that
    // was held back: -170 + 40 = -130.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -130.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"moved", "scrolling"}));
    // A further pull of 265 would carry the content past its end, so a drag stops at 0, unlike
    // setInnerContainerPosition.
    t::touchMove(1, 110, 600);  // clamped at the bottom end
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0.0f);
    t::touchEnd(1, 110, 600);
    // Start, first move and cancel: after the cancel the button hears nothing more, not even the
    // end of the touch.
    EXPECT_EQ(buttonEvents.size(), 3u);
}

TEST_F(ListViewTest, RowsRebuiltDuringATouchLeaveTheViewFreeToDrag) {
    pushRows(8);
    // The centre of the first button: x is 10 + 50 + 50, and y is 20 - 170 + 420 + 25.
    t::touchBegin(1, 110, 295);  // on the first row's button
    // Removes the button that holds the touch. The end of that touch then finds its target gone
    // and must not leave the list waiting for it.
    list->removeAllItems();
    pushRows(8);
    t::touchEnd(1, 110, 295);
    // Rows start at x = 60 in the world, so this touch lies beside them and belongs to the list
    // itself.
    t::touchBegin(1, 30, 100);
    t::touchMove(1, 30, 110);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -160.0f);
    t::touchEnd(1, 30, 110);
}

TEST_F(ListViewTest, WithTouchScrollingOffTheRowKeepsItsTouch) {
    pushRows(8);
    list->setTouchEnabled(false);
    Button* go = static_cast<Button*>(list->getItem(0)->getChildByName("Go"));
    int ended = 0;
    go->addClickEventListener([&](engine::Ref*) { ++ended; });
    t::touchBegin(1, 110, 295);
    // This move leaves the button, which reaches from y 275 to 315. Touched again inside that
    // range and ended there, it still counts as a click, since the list did not cancel it.
    t::touchMove(1, 110, 335);
    t::touchMove(1, 110, 300);
    t::touchEnd(1, 110, 300);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -170.0f);
}

TEST_F(ListViewTest, TheViewDragsByItselfWhereNoRowTookTheTouch) {
    pushRows(8);
    events.clear();
    t::touchBegin(1, 30, 100);  // beside the rows
    t::touchMove(1, 30, 103);
    // Three points already scroll here, since the list holds the touch itself and has no button to
    // give precedence to.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -167.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"moved", "scrolling"}));
    t::touchEnd(1, 30, 103);
}

TEST_F(ListViewTest, RowsScrolledOutOfTheViewCannotBeTapped) {
    pushRows(8);
    Button* go = static_cast<Button*>(list->getItem(0)->getChildByName("Go"));
    int clicks = 0;
    go->addClickEventListener([&](engine::Ref*) { ++clicks; });
    list->setInnerContainerPosition(Vec2(0.0f, 0.0f));  // the first row is now above the view
    // The button's own centre in world coordinates, at y = 20 + 420 + 25 = 465, well above the
    // view's top edge at 320. The conversion is repeated after jumpToTop because the button moves
    // with the container.
    engine::Vec2 centre = go->convertToWorldSpace(Vec2(20.0f, 20.0f));
    t::tap(centre.x, centre.y);
    EXPECT_EQ(clicks, 0);
    list->jumpToTop();
    centre = go->convertToWorldSpace(Vec2(20.0f, 20.0f));
    t::tap(centre.x, centre.y);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ListViewTest, ACloneCopiesItemsSettingsAndPosition) {
    pushRows(4);
    list->setName("list");
    // Four rows fit into the view, so layout alone would leave y at 0; finding -33 in the clone
    // proves that the position was copied.
    list->setInnerContainerPosition(Vec2(0.0f, -33.0f));
    auto* copy = static_cast<ListView*>(list->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getDescription(), "ListView");
    EXPECT_EQ(copy->getName(), "list");
    ASSERT_EQ(copy->getItems().size(), 4u);
    EXPECT_NE(copy->getItem(0), list->getItem(0));
    EXPECT_EQ(copy->getItem(3)->getChildByName("Go")->getDescription(), "Button");
    EXPECT_EQ(itemYs(copy), itemYs(list));
    EXPECT_FLOAT_EQ(copy->getItemsMargin(), 10.0f);
    EXPECT_EQ(copy->getInnerContainerPosition(), Vec2(0.0f, -33.0f));
    ASSERT_NE(copy->getItemModel(), nullptr);
    // The clone has a model of its own, so it can go on adding rows independently of the original
    // list.
    EXPECT_NE(copy->getItemModel(), list->getItemModel());
    copy->pushBackDefaultItem();
    EXPECT_EQ(copy->getItems().size(), 5u);
}

}  // namespace

/*
 * Exercises the event dispatcher with touches, keys and custom events, and the view that turns
 * platform pointers into touches. In most dispatcher tests the callbacks append short entries to
 * the fixture's log, which is then compared with the exact order expected. Listeners are
 * registered either on a node, where draw order, pausing and tree membership decide when and
 * whether they are asked, or with a fixed priority number. The view tests feed frame sizes and raw
 * pointers to the view and check visible sizes, converted points and touch ids.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/director.h"
#include "engine/app/gl_view.h"
#include "engine/events/event_custom.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_custom.h"
#include "engine/events/event_listener_keyboard.h"
#include "engine/events/event_listener_touch_all_at_once.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/events/touch.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/testing/engine_fixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

class EventsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = engine::testing::runEmptyScene();
    }
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    Node* addNode(Node* parent, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }
    // A one-by-one listener that records "<name>:<phase><id>" and claims when asked to.
    EventListenerTouchOneByOne* oneByOne(const std::string& name, bool claims, bool swallows) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The name is copied into the callbacks because they run long after oneByOne has returned.
        // The log is reached through the fixture, which therefore has to outlive the listener. The
        // value returned here decides whether the moved, ended and cancelled callbacks below are
        // called for this touch.
        listener->onTouchBegan = [this, name, claims](Touch* touch, Event*) {
            record(name, "b", touch);
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch* touch, Event*) { record(name, "m", touch); };
        listener->onTouchEnded = [this, name](Touch* touch, Event*) { record(name, "e", touch); };
        listener->onTouchCancelled = [this, name](Touch* touch, Event*) { record(name, "c", touch); };
        return listener;
    }
    // Records a whole batch of touches as one entry, with an upper-case phase letter and the ids
    // joined without a separator: touches 1 and 3 beginning together give "all:B13". The capitals
    // keep these entries apart from the lower-case ones of oneByOne.
    EventListenerTouchAllAtOnce* allAtOnce(const std::string& name) {
        auto* listener = EventListenerTouchAllAtOnce::create();
        // Builds one callback per phase. The phase is kept as a bare pointer, so only string
        // literals or other text that outlives the listener may be passed.
        auto each = [this, name](const char* phase) {
            return [this, name, phase](const std::vector<Touch*>& touches, Event*) {
                std::string ids;
                for (Touch* touch : touches) ids += std::to_string(touch->getID());
                log.push_back(name + ":" + phase + ids);
            };
        };
        listener->onTouchesBegan = each("B");
        listener->onTouchesMoved = each("M");
        listener->onTouchesEnded = each("E");
        listener->onTouchesCancelled = each("C");
        return listener;
    }
    // Appends one entry for one touch: name "top", phase "b" and touch id 1 give "top:b1".
    void record(const std::string& name, const char* phase, Touch* touch) {
        log.push_back(name + ":" + phase + std::to_string(touch->getID()));
    }

    Scene* scene = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

// Negative fixed priorities are asked first, then node listeners from the topmost node down, then
// positive fixed priorities. The listeners are registered in a different order, so registration
// order alone cannot produce the expected log.
TEST_F(EventsTest, ListenersAreAskedByFixedPriorityAndReverseDrawOrder) {
    Node* below = addNode(scene, -1);
    Node* parent = addNode(scene, 0);
    Node* child = addNode(parent, 0);
    Node* top = addNode(scene, 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("below", false, false), below);
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("parent", false, false), parent);
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("child", false, false), child);
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("top", false, false), top);
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("top2", false, false), top);
    dispatcher()->addEventListenerWithFixedPriority(oneByOne("plus2", false, false), 2);
    dispatcher()->addEventListenerWithFixedPriority(oneByOne("plus1", false, false), 1);
    dispatcher()->addEventListenerWithFixedPriority(oneByOne("minus1", false, false), -1);
    dispatcher()->addEventListenerWithFixedPriority(oneByOne("minus5", false, false), -5);
    touchBegin(1, 10.0f, 10.0f);
    // The fixed listeners run -5, -1 before the nodes and 1, 2 after them. Among the nodes, top
    // was added after parent with the same z order and so lies above it, child is drawn over its
    // parent, and below comes last with z order -1. Two listeners on the same node, top and top2,
    // keep the order in which they were added.
    EXPECT_EQ(log, (Log{"minus5:b1", "minus1:b1", "top:b1", "top2:b1", "child:b1", "parent:b1", "below:b1",
                        "plus1:b1", "plus2:b1"}));
    log.clear();
    top->setLocalZOrder(-2);  // now drawn first, so asked last among the scene-graph listeners
    touchBegin(2, 10.0f, 10.0f);
    // The two negative priorities still fill entries 0 and 1, so entry 2 is the first node
    // listener. With top at -2, under below at -1, the order goes on child, parent, below, top,
    // top2, which puts top2 at entry 6.
    EXPECT_EQ(log[2], "child:b2");
    EXPECT_EQ(log[6], "top2:b2");
}

// One touch's begin, move and end, with the answers of two one-by-one listeners and the log they
// must lead to. An all-at-once listener takes part in each case under the name "all".
struct RoutingCase {
    const char* name;
    bool topClaims, topSwallows, lowerClaims, lowerSwallows;
    Log expected;
};

TEST_F(EventsTest, TouchesRouteAcrossListenerKindsByClaimsAndSwallowing) {
    const std::vector<RoutingCase> cases = {
        {"nobody claims: all-at-once gets everything",
         false,
         false,
         false,
         false,
         {"top:b1", "lower:b1", "all:B1", "all:M1", "all:E1"}},
        {"a swallowing claim hides the touch from everyone after it",
         true,
         true,
         true,
         false,
         {"top:b1", "top:m1", "top:e1"}},
        {"a claim without swallowing lets later listeners claim too",
         true,
         false,
         true,
         false,
         {"top:b1", "lower:b1", "all:B1", "top:m1", "lower:m1", "all:M1", "top:e1", "lower:e1", "all:E1"}},
        {"a lower swallowing claimer hides it from all-at-once only",
         true,
         false,
         true,
         true,
         {"top:b1", "lower:b1", "top:m1", "lower:m1", "top:e1", "lower:e1"}},
        {"a listener that did not claim never sees later phases",
         false,
         false,
         true,
         false,
         {"top:b1", "lower:b1", "all:B1", "lower:m1", "all:M1", "lower:e1", "all:E1"}},
    };
    for (const RoutingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene and one dispatcher, so listeners and log entries of the
        // previous case have to go before the next one starts.
        Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
        log.clear();
        // Both nodes have z order 0, so the one added later is on top and its listener is asked
        // first.
        Node* lowerNode = addNode(scene);
        Node* topNode = addNode(scene);
        // Registered first and on the same node as "lower", yet expected after it in the log:
        // one-by-one listeners are served before all-at-once ones. That is why a swallowed touch
        // can be kept from this listener.
        dispatcher()->addEventListenerWithSceneGraphPriority(allAtOnce("all"), lowerNode);
        dispatcher()->addEventListenerWithSceneGraphPriority(
            oneByOne("lower", c.lowerClaims, c.lowerSwallows), lowerNode);
        dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("top", c.topClaims, c.topSwallows),
                                                             topNode);
        touchBegin(1, 0.0f, 0.0f);
        touchMove(1, 5.0f, 0.0f);
        touchEnd(1, 5.0f, 0.0f);
        EXPECT_EQ(log, c.expected);
        lowerNode->removeFromParent();
        topNode->removeFromParent();
    }
}

TEST_F(EventsTest, MultiTouchEventsCarryTheTouchesNobodySwallowed) {
    Node* node = addNode(scene);
    auto* picky = EventListenerTouchOneByOne::create();
    picky->setSwallowTouches(true);
    // Claims touch 2 alone. As this listener also swallows, touch 2 has to be missing from what
    // the all-at-once listener gets, in the later phases as well as at the beginning.
    picky->onTouchBegan = [](Touch* touch, Event*) { return touch->getID() == 2; };
    dispatcher()->addEventListenerWithFixedPriority(picky, -1);
    dispatcher()->addEventListenerWithSceneGraphPriority(allAtOnce("all"), node);
    touchBegin({{1, 0.0f, 0.0f}, {2, 1.0f, 1.0f}, {3, 2.0f, 2.0f}});
    touchMove({{2, 3.0f, 3.0f}, {3, 4.0f, 4.0f}});
    touchEnd({{1, 0.0f, 0.0f}, {2, 3.0f, 3.0f}});
    touchCancel(3, 4.0f, 4.0f);
    // Touches 1, 2 and 3 begin and leave "B13"; 2 and 3 move and leave "M3"; 1 and 2 end and leave
    // "E1"; the cancelled touch 3 was not swallowed and arrives alone as "C3".
    EXPECT_EQ(log, (Log{"all:B13", "all:M3", "all:E1", "all:C3"}));
}

TEST_F(EventsTest, TouchesKeepTheirHistoryAndIdsAreReused) {
    auto* listener = EventListenerTouchOneByOne::create();
    std::vector<Vec2> seen;
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&](Touch* touch, Event*) {
        // Each move adds three values to seen: where the touch began, where it was before this
        // move, and the difference between that and its current place.
        seen.push_back(touch->getStartLocation());
        seen.push_back(touch->getPreviousLocation());
        seen.push_back(touch->getDelta());
    };
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    touchBegin(1, 10.0f, 10.0f);
    touchMove(1, 12.0f, 10.0f);
    touchMove(1, 15.0f, 14.0f);
    // The first move goes from (10, 10) to (12, 10), a delta of (2, 0). The second goes on to (15,
    // 14): the start stays (10, 10), the previous location is now (12, 10) and the delta is (3,
    // 4).
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 10}, {10, 10}, {2, 0}, {10, 10}, {12, 10}, {3, 4}}));
    touchEnd(1, 15.0f, 14.0f);
    EXPECT_FALSE(dispatcher()->isTouchActive(1));
}

TEST_F(EventsTest, RemovalDuringADispatchSkipsTheListenerAndAdditionsWaitForTheNextEvent) {
    EventListenerCustom* second = nullptr;
    EventListenerCustom* added = nullptr;
    dispatcher()->addCustomEventListener("ping", [&](EventCustom*) {
        log.push_back("first");
        // The pointer is captured by reference, because second is only registered after this
        // callback has been written; by the time of the dispatch it is set.
        dispatcher()->removeEventListener(second);
        // Registers the extra listener once. Without the check the second dispatch would add
        // another one.
        if (!added)
            added =
                dispatcher()->addCustomEventListener("ping", [&](EventCustom*) { log.push_back("added"); });
    });
    second = dispatcher()->addCustomEventListener("ping", [&](EventCustom*) { log.push_back("second"); });
    dispatcher()->dispatchCustomEvent("ping");
    // Both effects show in one dispatch: second is removed before its turn and stays silent, and
    // the listener added meanwhile does not join the event already under way.
    EXPECT_EQ(log, (Log{"first"}));
    dispatcher()->removeEventListener(second);  // harmless a second time
    log.clear();
    dispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(log, (Log{"first", "added"}));
}

TEST_F(EventsTest, NestedCustomEventsAreDeliveredCompletelyBeforeTheOuterOneGoesOn) {
    int payload = 7;
    // Dispatching is synchronous, so the inner call returns only after both inner listeners have
    // run. This callback then finishes, and only after that does the second outer listener get its
    // turn.
    dispatcher()->addCustomEventListener("outer", [&](EventCustom* event) {
        // The dispatcher hands the payload on as an untyped pointer, so sender and listener must
        // agree on the type. The int is a local of the test and outlives the dispatch.
        log.push_back("outer1:" + std::to_string(*static_cast<int*>(event->getUserData())));
        dispatcher()->dispatchCustomEvent("inner");
        log.push_back("outer1 done");
    });
    dispatcher()->addCustomEventListener(
        "outer", [&](EventCustom* event) { log.push_back("outer2:" + event->getEventName()); });
    dispatcher()->addCustomEventListener("inner", [&](EventCustom*) { log.push_back("inner1"); });
    dispatcher()->addCustomEventListener("inner", [&](EventCustom*) { log.push_back("inner2"); });
    dispatcher()->dispatchCustomEvent("outer", &payload);
    EXPECT_EQ(log, (Log{"outer1:7", "inner1", "inner2", "outer1 done", "outer2:outer"}));
    // An event name without listeners must be accepted quietly.
    dispatcher()->dispatchCustomEvent("nobody listens");
}

// The node added later is on top, so "second" is asked first and can take the other node away
// while that node's listener is still waiting for the same touch.
TEST_F(EventsTest, ListenersDestroyedWithTheirNodesDuringADispatchAreSkipped) {
    Node* first = addNode(scene);
    Node* second = addNode(scene);
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("first", false, false), first);
    auto* remover = oneByOne("second", false, false);
    // Replaces the recording callback set by oneByOne, so the log gets this text instead of
    // "second:b1".
    remover->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("second removes first");
        first->removeFromParent();  // its last reference: the node and its listener go
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(remover, second);
    touchBegin(1, 0.0f, 0.0f);
    EXPECT_EQ(log, (Log{"second removes first"}));
}

TEST_F(EventsTest, AListenerMayRemoveItsOwnNodeInsideItsCallback) {
    Node* node = addNode(scene);
    auto* listener = EventListenerTouchOneByOne::create();
    // The touch has to be claimed, or the ended callback that removes the node would not be
    // called.
    listener->onTouchBegan = [&](Touch*, Event*) { return true; };
    listener->onTouchEnded = [&](Touch*, Event*) {
        node->removeFromParent();
        // The parent's reference went with the removal, so the count of 1 is the one that keeps
        // the node valid until the callback returns.
        log.push_back(std::to_string(node->getReferenceCount()));  // kept alive across the call
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    step(1);  // the pool lets go of the new node: only its parent holds it
    touchBegin(1, 0.0f, 0.0f);
    touchEnd(1, 0.0f, 0.0f);
    EXPECT_EQ(log, (Log{"1"}));
}

TEST_F(EventsTest, PausedOrLeavingNodesAndDisabledListenersAreSkippedButFixedOnesStay) {
    Node* node = addNode(scene);
    auto* graph = oneByOne("graph", false, false);
    dispatcher()->addEventListenerWithSceneGraphPriority(graph, node);
    dispatcher()->addEventListenerWithFixedPriority(oneByOne("fixed", false, false), 1);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) {
        log.push_back("key" + std::to_string(int(code)));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
    // Pausing the node silences both listeners attached to it, touch and keyboard. The
    // fixed-priority listener belongs to no node and still answers.
    node->pause();
    touchBegin(1, 0.0f, 0.0f);
    pressKey(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(log, (Log{"fixed:b1"}));
    node->resume();
    // With the node running again the keyboard listener is heard, while the touch listener on the
    // same node stays silent through its own switch. Being enabled and having a running node are
    // separate conditions, and both must hold.
    graph->setEnabled(false);
    log.clear();
    touchBegin(2, 0.0f, 0.0f);
    pressKey(EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_EQ(log, (Log{"fixed:b2", "key6"}));
    graph->setEnabled(true);
    // Removal drops the parent's reference, so the test holds one of its own until the scene has
    // taken the node back.
    node->retain();
    node->removeFromParentAndCleanup(true);
    log.clear();
    touchBegin(3, 0.0f, 0.0f);
    EXPECT_EQ(log, (Log{"fixed:b3"})) << "registered but inactive out of the tree";
    scene->addChild(node);
    node->release();
    log.clear();
    touchBegin(4, 0.0f, 0.0f);
    // The touch listener was not registered again after the removal: putting its node back into
    // the running scene is enough to make it active.
    EXPECT_EQ(log, (Log{"graph:b4", "fixed:b4"}));
}

TEST_F(EventsTest, ListenersAddedDuringAFrameWorkForTheNextTouch) {
    Node* node = addNode(scene);
    // A delay of zero makes the callback run in the next step, so the listener is registered in
    // the middle of a frame and must be ready for a touch that follows the frame.
    node->scheduleOnce(
        [&](float) {
            dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne("late", false, false), node);
        },
        0.0f, "add");
    step(1);
    touchBegin(1, 0.0f, 0.0f);
    EXPECT_EQ(log, (Log{"late:b1"}));
}

// A frame in pixels, the design size asked for, and the visible size in design points that the
// policy should make of them.
struct ViewCase {
    float frameW, frameH, designW, designH;
    ResolutionPolicy policy;
    float visibleW, visibleH;
};

TEST_F(EventsTest, TheViewSizesItsVisibleAreaByPolicyAndConvertsPixelsToDesignPoints) {
    // FIXED_WIDTH scales by width and lets the height follow: 720 / 480 = 1.5 gives 1280 / 1.5 =
    // 853.33, 1080 / 480 = 2.25 gives 2340 / 2.25 = 1040, and 800 / 480 = 1.667 gives 1280 / 1.667
    // = 768. EXACT_FIT keeps both design sides, so 768 x 1024 still shows 480 x 768.
    const std::vector<ViewCase> cases = {
        {720, 1280, 480, 900, ResolutionPolicy::FIXED_WIDTH, 480, 853.3333f},
        {1080, 2340, 480, 900, ResolutionPolicy::FIXED_WIDTH, 480, 1040},
        {768, 1024, 480, 768, ResolutionPolicy::EXACT_FIT, 480, 768},
        {800, 1280, 480, 900, ResolutionPolicy::FIXED_WIDTH, 480, 768},
    };
    GLView* view = Director::getInstance()->getOpenGLView();
    for (const ViewCase& c : cases) {
        view->setFrameSize(c.frameW, c.frameH);
        view->setDesignResolutionSize(c.designW, c.designH, c.policy);
        EXPECT_FLOAT_EQ(view->getVisibleSize().width, c.visibleW);
        EXPECT_FLOAT_EQ(view->getVisibleSize().height, c.visibleH);
        // The requested size is kept apart from the visible one: in the first case it stays 900
        // high while 853.33 are visible.
        EXPECT_EQ(view->getDesignResolutionSize(), Size(c.designW, c.designH)) << "as requested";
        EXPECT_EQ(Director::getInstance()->getWinSize(), view->getVisibleSize());
        Vec2 topLeft = view->convertFramePointToDesign(0.0f, 0.0f);
        Vec2 bottomRight = view->convertFramePointToDesign(c.frameW, c.frameH);
        EXPECT_FLOAT_EQ(topLeft.y, c.visibleH) << "y flipped: the origin is bottom left";
        EXPECT_FLOAT_EQ(bottomRight.x, c.visibleW);
        EXPECT_FLOAT_EQ(bottomRight.y, 0.0f);
    }
}

TEST_F(EventsTest, PlatformTouchesGetIdsFromOneInDesignPoints) {
    GLView* view = Director::getInstance()->getOpenGLView();
    view->setFrameSize(720, 1280);
    view->setDesignResolutionSize(480, 900, ResolutionPolicy::FIXED_WIDTH);
    std::vector<std::pair<int, Vec2>> began;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        began.emplace_back(touch->getID(), touch->getLocation());
        return true;
    };
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    // Platform pointer ids may start at 0 and have gaps; the touches get the engine's own ids
    // instead, 1 for pointer 0 and 2 for pointer 5.
    intptr_t ids[] = {0, 5};
    float xs[] = {360.0f, 0.0f};
    float ys[] = {1280.0f, 640.0f};
    view->handleTouchesBegin(2, ids, xs, ys);
    // The count of 1 ends pointer 0 only. Pointer 5 stays down and keeps id 2, which leaves id 1
    // as the lowest free one.
    view->handleTouchesEnd(1, ids, xs, ys);
    view->handleTouchesBegin(1, ids, xs, ys);  // pointer 0 again gets the freed id 1
    ASSERT_EQ(began.size(), 3u);
    EXPECT_EQ(began[0].first, 1);
    // The scale is 720 / 480 = 1.5, so x is 360 / 1.5 = 240. A y of 1280 is the bottom edge of the
    // frame and becomes 0.
    EXPECT_EQ(began[0].second, Vec2(240.0f, 0.0f));
    EXPECT_EQ(began[1].first, 2);
    // Halfway down the frame: (1280 - 640) / 1.5 = 426.67.
    EXPECT_FLOAT_EQ(began[1].second.y, 426.66666f);
    EXPECT_EQ(began[2].first, 1);
}

TEST_F(EventsTest, AtMostTenTouchesAreHeldAndAFreedIdIsTakenAgain) {
    GLView* view = Director::getInstance()->getOpenGLView();
    std::vector<int> began;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        began.push_back(touch->getID());
        return true;
    };
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    float x = 10.0f, y = 10.0f;
    // Thousands of pointers held down: the first ten get ids 1-10, the rest are ignored.
    for (intptr_t pointer = 100; pointer < 4100; ++pointer) view->handleTouchesBegin(1, &pointer, &x, &y);
    ASSERT_EQ(began.size(), static_cast<size_t>(GLView::kMaxTouches));
    for (int i = 0; i < GLView::kMaxTouches; ++i) EXPECT_EQ(began[i], i + 1);
    // One of the pointers from the loop that came after the first ten, so it never got an id.
    intptr_t ignored = 4000;
    view->handleTouchesEnd(1, &ignored, &x, &y);  // an ignored pointer frees nothing
    // Pointers are numbered from 100, so 102 was the third to go down and holds id 3.
    intptr_t third = 102;
    view->handleTouchesEnd(1, &third, &x, &y);
    intptr_t next = 5000;
    view->handleTouchesBegin(1, &next, &x, &y);
    // The new pointer has taken id 3 and all ten ids are in use again, so this one is ignored once
    // more. The list therefore grows by a single entry, to eleven.
    view->handleTouchesBegin(1, &ignored, &x, &y);
    ASSERT_EQ(began.size(), static_cast<size_t>(GLView::kMaxTouches) + 1);
    EXPECT_EQ(began.back(), 3);
    // Ten pointers are still down at this point, so the view's touch state is cleared before the
    // test ends.
    view->resetTouchesForTest();
}

/*
 * Drives actions through a running scene and checks when they start, how far they move their
 * target and when they are dropped. A test hands an action to a node with runAction, then advances
 * the engine with step(frames, seconds per frame). Nothing an action does is visible before that
 * step, although the action can already be found by its tag. Expected positions follow from
 * elapsed time, and the lifetime tests count destructor runs through a caller's integer. Objects
 * start with only the autorelease pool's reference, so whatever must outlive a step needs a
 * parent, a running action or a retain.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"
#include "engine/actions/action_manager.h"
#include "engine/app/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/testing/engine_fixture.h"

using namespace engine;
using engine::testing::step;

namespace {

// Gives each test a running empty scene with one child node. Both pointers are plain, non-owning
// ones: the node lives as long as the scene or a test's own retain holds it.
class ActionsTest : public engine::testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = engine::testing::runEmptyScene();
        node = Node::create();
        scene->addChild(node);
    }
    // The count already includes the frame being run when it is read inside an action's callback.
    unsigned frame() const { return Director::getInstance()->getTotalFrames(); }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

// Counts how often the node's destructor ran.
class Counted : public Node {
public:
    // The counter must outlive the node, because the destructor writes through this pointer.
    static Counted* create(int* deaths) {
        auto* node = engine::create<Counted>();
        node->_deaths = deaths;
        return node;
    }
    ~Counted() override {
        // A node built without a counter is allowed and simply isn't counted.
        if (_deaths) ++*_deaths;
    }

private:
    int* _deaths = nullptr;
};

}  // namespace

TEST_F(ActionsTest, RunActionRunsTheVeryObjectItIsGiven) {
    std::vector<std::string> calls;
    CallFunc* hook = CallFunc::create(nullptr);
    hook->setTag(5);
    Action* tree = Sequence::create(DelayTime::create(0.0f), hook, nullptr);
    tree->setTag(1);
    EXPECT_EQ(node->runAction(tree), tree);
    EXPECT_EQ(tree->getTarget(), node) << "the target is set at once";
    EXPECT_EQ(node->getActionByTag(1), tree) << "visible to getActionByTag at once";
    // The function is set on the original hook only after runAction. If runAction stored a clone
    // of the tree, the clone would still have no function and calls would stay empty.
    hook->setFunction([&] { calls.push_back("hooked after runAction"); });
    step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"hooked after runAction"}));
}

TEST_F(ActionsTest, StartValuesAreReadAtTheFirstStepInTheNextFrame) {
    node->setPosition(0.0f, 0.0f);
    node->runAction(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)));
    // With the start read at the first step, half of the move gives 50 + 50 = 100 and y stays 10.
    // A start read inside runAction would give x = 50 and y = 0.
    node->setPosition(50.0f, 10.0f);  // set after runAction, still before the first step
    step(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 10.0f);
}

TEST_F(ActionsTest, TheFirstStepCountsTheFramesDtSoTheActionEndsOnTime) {
    node->runAction(MoveTo::create(0.5f, Vec2(64.0f, 0.0f)))->setTag(1);
    // 1/64 is exact in binary, so the sums have no rounding error. After 31 frames 31/64 s of
    // 32/64 s have passed, which is 31/32 of 64, or 62. If the first step counted as zero time, x
    // would lag one frame behind at 60.
    step(31, 1.0f / 64.0f);
    ASSERT_NE(node->getActionByTag(1), nullptr);
    EXPECT_FLOAT_EQ(node->getPositionX(), 62.0f);
    step(1, 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 64.0f);
    EXPECT_EQ(node->getActionByTag(1), nullptr) << "removed at the end of its last step";
}

TEST_F(ActionsTest, AZeroLengthSequencePerformsAllItsStepsInOrderInItsFirstStep) {
    std::vector<int> order;
    node->runAction(Sequence::create(CallFunc::create([&] { order.push_back(1); }), DelayTime::create(0.0f),
                                     Hide::create(), CallFunc::create([&] { order.push_back(2); }), nullptr));
    // Even a sequence without any length does nothing inside runAction; its steps wait for the
    // next frame.
    EXPECT_TRUE(order.empty());
    step(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionsTest, DelayZeroThenRemoveSelfRemovesTheTargetInTheNextFramesActionPhase) {
    int deaths = 0;
    Counted* coin = Counted::create(&deaths);
    scene->addChild(coin);
    // This step lets the autorelease pool drop its reference, so the scene is the coin's only
    // owner when RemoveSelf runs.
    step(1);
    coin->runAction(Sequence::create(DelayTime::create(0.0f), RemoveSelf::create(), nullptr));
    EXPECT_EQ(coin->getParent(), scene) << "never inside runAction";
    // The frame number is kept to show that exactly one frame lies between runAction and the
    // coin's destruction.
    unsigned ran = frame();
    step(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(frame(), ran + 1);
    // The one child left is the fixture's node.
    EXPECT_EQ(scene->getChildrenCount(), 1);
}

TEST_F(ActionsTest, SequencesWalkTheirChildrenByElapsedTime) {
    node->setPosition(0.0f, 0.0f);
    std::vector<unsigned> calls;
    node->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)),
                                     CallFunc::create([&] { calls.push_back(frame()); }),
                                     MoveBy::create(0.5f, Vec2(0.0f, 10.0f)), nullptr));
    unsigned start = frame();
    // A quarter second is half of the first move, so x is 5.
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5.0f);
    step(1, 0.5f);  // crosses the first move's end: it ends exactly, the callback runs, the second starts
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 5.0f);
    // The callback runs in the second step, after 0.75 s in total. The first move used 0.5 s of
    // that, and the remaining 0.25 s takes the second move half way, to y = 5, in the same frame.
    EXPECT_EQ(calls, (std::vector<unsigned>{start + 2}));
    // The step is longer than the 0.25 s left; the excess must not push y past 10.
    step(1, 1.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 10.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RepeatRunsAnInstantActionExactlyNTimesAndNothingForNoTimes) {
    struct Case {
        int times;
        int calls;
    };
    // Zero and negative counts both mean no calls at all, yet the Repeat must still finish and
    // leave the node in one step.
    for (Case c : {Case{3, 3}, Case{1, 1}, Case{0, 0}, Case{-2, 0}}) {
        SCOPED_TRACE(c.times);
        int calls = 0;
        CallFunc* call = CallFunc::create([&] { ++calls; });
        node->runAction(Repeat::create(call, c.times))->setTag(7);
        step(1);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(node->getActionByTag(7), nullptr) << "done in its first step";
    }
}

TEST_F(ActionsTest, RepeatRestartsTimedPassesFromWhereTheTargetStands) {
    node->setPosition(0.0f, 0.0f);
    node->runAction(Repeat::create(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)), 3));
    // 0.75 s is one whole pass (10) and half of the next (5), which starts from 10 and not from
    // the original 0. The next 0.75 s completes the three passes at 30.
    step(1, 0.75f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 15.0f);
    step(1, 0.75f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RepeatForeverRunsAZeroLengthInnerActionOncePerFrameAndCarriesExcessTime) {
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    // An inner action without length could be repeated endlessly within one frame, so it is
    // limited to one run per frame: three frames, three calls.
    step(3);
    EXPECT_EQ(calls, 3);
    Node* mover = Node::create();
    scene->addChild(mover);
    mover->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(8.0f, 0.0f))));
    // The full pass gives 8 and the carried 0.25 s gives 2, so x is 10. Dropping the excess would
    // leave it at 8.
    step(1, 1.25f);  // one pass done, a quarter of the next carried over
    EXPECT_FLOAT_EQ(mover->getPositionX(), 10.0f);
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 12.0f);
}

TEST_F(ActionsTest, SpawnGivesEachChildItsOwnFraction) {
    node->setPosition(0.0f, 0.0f);
    node->runAction(Spawn::create(MoveBy::create(0.5f, Vec2(10.0f, 0.0f)),
                                  MoveBy::create(1.0f, Vec2(0.0f, 10.0f)), nullptr));
    // The shorter child is finished while the longer one is at 0.75 of its own second, hence y =
    // 7.5. The Spawn ends with its longest child.
    step(1, 0.75f);
    // Both children write the whole position: the second one sets the x of its own start.
    EXPECT_FLOAT_EQ(node->getPositionY(), 7.5f);
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 10.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, GetActionByTagSeesTopLevelActionsOnly) {
    MoveBy* inner = MoveBy::create(1.0f, Vec2(1.0f, 0.0f));
    inner->setTag(3);
    Action* outer = Sequence::create(inner, DelayTime::create(1.0f), nullptr);
    outer->setTag(4);
    Action* other = DelayTime::create(1.0f);
    // Two running actions share tag 4 on purpose, to tell the calls that act on the first match
    // from those that act on all of them.
    other->setTag(4);
    node->runAction(outer);
    node->runAction(other);
    step(1);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    EXPECT_EQ(node->getActionByTag(4), outer) << "first in run order";
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(4), 2);
    // Removes only the first match, outer, so other becomes the one that is found.
    node->stopActionByTag(4);
    EXPECT_EQ(node->getActionByTag(4), other);
    node->runAction(DelayTime::create(1.0f))->setTag(4);
    node->stopAllActionsByTag(4);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(4), 0);
}

TEST_F(ActionsTest, StoppingItsOwnNodeInsideACallbackEndsTheSequenceButNotTheCallback) {
    std::vector<std::string> log;
    node->runAction(Sequence::create(CallFunc::create([&] {
                                         // The sequence is dropped while its own callback is still
                                         // on the stack. The callback's function and captures must
                                         // stay alive until it returns, or the push_back below
                                         // would use freed memory.
                                         node->stopAllActions();
                                         log.push_back("rest of the callback");
                                     }),
                                     CallFunc::create([&] { log.push_back("next step"); }), nullptr));
    // The second frame would expose a next step that was only postponed.
    step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"rest of the callback"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, AnActionMayRemoveAnAncestorOfItsTargetWithCleanUp) {
    int deaths = 0;
    Counted* parent = Counted::create(&deaths);
    Counted* child = Counted::create(&deaths);
    parent->addChild(child);
    scene->addChild(parent);
    std::vector<std::string> log;
    // Removing the parent with clean-up also stops the child's sequence, which is the one now
    // running. Both nodes lose their owner here, in the middle of the manager's pass over the
    // running actions.
    child->runAction(Sequence::create(CallFunc::create([&] { parent->removeFromParent(); }),
                                      CallFunc::create([&] { log.push_back("after removal"); }), nullptr));
    // The parent has an action of its own, so the manager also has to cope with losing a second
    // target during that pass.
    parent->runAction(MoveBy::create(1.0f, Vec2(1.0f, 1.0f)));
    step(2);
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(log.empty()) << "the clean-up stopped the sequence";
}

TEST_F(ActionsTest, CompositeDurationsFollowTheirChildrenUntilTheyStart) {
    MoveBy* move = MoveBy::create(1.0f, Vec2(10.0f, 0.0f));
    Sequence* sequence = Sequence::create(move, DelayTime::create(0.5f), nullptr);
    Repeat* repeat = Repeat::create(sequence, 2);
    // Spawn takes the longest child: Repeat lasts 2 × 1.5 = 3 s for now, and 2 × 0.75 = 1.5 s once
    // the move is shortened, both above the 0.25 s delay.
    Spawn* spawn = Spawn::create(DelayTime::create(0.25f), repeat, nullptr);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 1.5f);
    move->setDuration(0.25f);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.75f);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.5f);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.5f);
    sequence->setDuration(9.0f);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.75f) << "setDuration on a composite is ignored";
    node->runAction(sequence)->setTag(1);
    step(1, 0.5f);
    // The move is already over after 0.5 s, and the sequence keeps the 0.75 s it had at its start,
    // so a further 0.25 s ends it.
    move->setDuration(5.0f);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.75f) << "fixed once started";
    step(1, 0.25f);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
}

TEST_F(ActionsTest, PausedTargetsHoldTheirActionsAndHiddenOnesRunThem) {
    node->setPosition(0.0f, 0.0f);
    node->runAction(MoveBy::create(1.0f, Vec2(10.0f, 0.0f)));
    node->setVisible(false);
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 2.5f);
    node->pause();
    // Time spent paused is not made up later: after resume one frame adds just its own 2.5.
    step(2, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 2.5f);
    node->resume();
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5.0f);
    // The scene's reference goes away with the removal, so the test holds one until the node is
    // back in the tree.
    node->retain();
    node->removeFromParentAndCleanup(false);
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5.0f) << "out of the tree: paused";
    scene->addChild(node);
    node->release();
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 7.5f) << "removal without clean-up kept it";
}

TEST_F(ActionsTest, ActionsRunOnANodeBeforeItEntersStartWhenItEnters) {
    Node* waiting = Node::create();
    // The retain keeps the parentless node alive over the steps, in which the autorelease pool
    // lets go of it.
    waiting->retain();
    waiting->runAction(MoveBy::create(1.0f, Vec2(4.0f, 0.0f)));
    // A whole second passes, which would complete the move if time counted outside the tree. After
    // entering, half a second gives half the distance, 2.
    step(2, 0.5f);
    EXPECT_FLOAT_EQ(waiting->getPositionX(), 0.0f);
    scene->addChild(waiting);
    waiting->release();
    step(1, 0.5f);
    EXPECT_FLOAT_EQ(waiting->getPositionX(), 2.0f);
}

TEST_F(ActionsTest, ActionsDoNotKeepTheirTargetAlive) {
    int deaths = 0;
    Counted* loose = Counted::create(&deaths);
    loose->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(1.0f, 0.0f))));
    // Neither the action nor the manager may add a reference, otherwise an endless action would
    // keep its node for good.
    EXPECT_EQ(loose->getReferenceCount(), 1u) << "only the autorelease pool's reference";
    step(1);
    EXPECT_EQ(deaths, 1);
}

TEST_F(ActionsTest, ClonesAreDeepAndReversesMirrorRelativeActions) {
    int calls = 0;
    Sequence* original =
        Sequence::create(MoveBy::create(1.0f, Vec2(3.0f, 4.0f)), CallFunc::create([&] { ++calls; }), nullptr);
    // The original is still needed after a step, by which time the pool has released it.
    original->retain();
    Sequence* copy = original->clone();
    ASSERT_NE(copy, original);
    // The children must be distinct objects too; a shared child would carry one run's state into
    // the other.
    EXPECT_NE(copy->getActions().at(0), original->getActions().at(0));
    node->setPosition(0.0f, 0.0f);
    node->runAction(copy);
    step(1, 1.0f);
    EXPECT_EQ(calls, 1) << "the callback is copied";
    // The reversed sequence runs the callback first and then moves by (-3, -4), back to the
    // origin. It has to stand on its own, since the original is released before it runs.
    Sequence* back = original->reverse();
    original->release();
    ASSERT_NE(back, nullptr);
    node->runAction(back);
    step(1, 1.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(MoveTo::create(1.0f, Vec2::ZERO)->reverse(), nullptr);
    EXPECT_TRUE(logCapture.contains("MoveTo has no reverse"));
}

TEST_F(ActionsTest, ReinitialisedMovesUseTheirNewValues) {
    MoveTo* move = MoveTo::create(2.0f, Vec2(100.0f, 0.0f));
    // Both the duration and the destination are replaced: half a second completes the move, and
    // nothing of the old x = 100 remains.
    move->initWithDuration(0.5f, Vec2(0.0f, 20.0f));
    node->setPosition(0.0f, 0.0f);
    node->runAction(move);
    step(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 20.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
}

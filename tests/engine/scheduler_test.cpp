/*
 * Checks in which frame timers, node updates and work handed over from other threads run. A timer
 * is identified by its target together with a string key, and the target may be a node or the
 * address of a plain object. The tests advance time by whole frames, and whatever is scheduled
 * starts in the next frame at the earliest. Where elapsed times matter, the steps are 0.125 s,
 * which floats add up exactly, so results are compared without a tolerance.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scheduler/scheduler.h"
#include "engine/testing/engine_fixture.h"

using namespace engine;
using engine::testing::step;

namespace {

class SchedulerTest : public engine::testing::EngineFixture {
protected:
    Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
    // A target that is not a node: a plain object's address.
    int plainTarget = 0;
};

// A node that counts its updates and can act inside them.
class Ticker : public Node {
public:
    // The engine:: prefix is required: inside the class the plain name finds this member, which is
    // no template.
    static Ticker* create() { return engine::create<Ticker>(); }
    void update(float dt) override {
        // Recorded before the callback runs, so onUpdate sees the current update counted: a size
        // of 2 means the second one is under way.
        ticks.push_back(dt);
        if (onUpdate) onUpdate();
    }
    void onTimer(float dt) { timerDts.push_back(dt); }
    std::vector<float> ticks;
    std::vector<float> timerDts;
    std::function<void()> onUpdate;
};

struct TimerCase {
    const char* name;
    float interval;
    // Counts the fires after the first: 0 is a one-shot and 2 fires three times.
    unsigned repeat;
    float delay;
    std::vector<float> dts;
    // (frame number, dt handed to the callback) of every fire
    std::vector<std::pair<int, float>> fires;
};

}  // namespace

TEST_F(SchedulerTest, TimersFireInTheFrameTheirTimeIsReachedWithTheTimeSinceTheLastFire) {
    const float q = 0.125f;
    // In the slow-frame case the second frame brings the time to 0.125 + 1.0 = 1.125. That fires
    // once, not four times, and the excess is dropped, so the next fire needs two more frames. In
    // the delay case 0.5 is reached in frame 4 and replaces the first interval; the one repeat
    // follows 0.25 later in frame 6.
    const std::vector<TimerCase> cases = {
        {"interval 0.5",
         0.5f,
         Scheduler::REPEAT_FOREVER,
         0.0f,
         std::vector<float>(12, q),
         {{4, 0.5f}, {8, 0.5f}, {12, 0.5f}}},
        {"interval 0 fires every frame",
         0.0f,
         Scheduler::REPEAT_FOREVER,
         0.0f,
         {q, q, q},
         {{1, q}, {2, q}, {3, q}}},
        {"one-shot after 0.25", 0.0f, 0, 0.25f, std::vector<float>(6, q), {{2, 0.25f}}},
        {"one-shot after 0 runs in the next frame", 0.0f, 0, 0.0f, {q, q, q}, {{1, q}}},
        {"repeat 2 fires three times",
         0.25f,
         2,
         0.0f,
         std::vector<float>(10, q),
         {{2, 0.25f}, {4, 0.25f}, {6, 0.25f}}},
        {"a slow frame passes its whole time and restarts at zero",
         0.25f,
         Scheduler::REPEAT_FOREVER,
         0.0f,
         {q, 1.0f, q, q, q},
         {{2, 1.125f}, {4, 0.25f}}},
        {"delay first, then the interval",
         0.25f,
         1,
         0.5f,
         std::vector<float>(10, q),
         {{4, 0.5f}, {6, 0.25f}}},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the frame count back, so the frame numbers of a case start at 1. The scheduler is
        // fetched anew after it.
        Director::getInstance()->resetForTest();
        std::vector<std::pair<int, float>> fires;
        scheduler()->schedule(
            [&](float dt) { fires.emplace_back(Director::getInstance()->getTotalFrames(), dt); },
            &plainTarget, c.interval, c.repeat, c.delay, false, "timer");
        EXPECT_TRUE(fires.empty()) << "never inside the scheduling call";
        for (float dt : c.dts) Director::getInstance()->mainLoop(dt);
        EXPECT_EQ(fires, c.fires);
        if (c.repeat != Scheduler::REPEAT_FOREVER) {
            EXPECT_FALSE(scheduler()->isScheduled("timer", &plainTarget)) << "removed after its last fire";
        }
    }
}

TEST_F(SchedulerTest, SchedulingAnExistingKeyReplacesAndRestartsIt) {
    int fires = 0;
    auto count = [&](float) { ++fires; };
    scheduler()->schedule(count, &plainTarget, 0.5f, false, "key");
    step(3, 0.125f);  // 0.375 of 0.5 elapsed
    // Had the 0.375 been kept, the next frame would reach 0.5 and fire at once. Had the old timer
    // lived on beside the new one, it would fire in that frame too.
    scheduler()->schedule(count, &plainTarget, 0.25f, false, "key");
    step(1, 0.125f);
    EXPECT_EQ(fires, 0) << "the elapsed time restarted";
    step(1, 0.125f);
    EXPECT_EQ(fires, 1) << "the new interval applies";
    step(2, 0.125f);
    EXPECT_EQ(fires, 2) << "still a single timer";
}

TEST_F(SchedulerTest, ACallbackMayDropOrRebuildItsOwnTimer) {
    std::vector<std::string> events;
    // Captured by reference so that it can pass itself on again. The rebuilt timer has interval 0
    // and must still wait for the next frame; if it ran in the current one, the rebuilding would
    // never end.
    std::function<void(float)> rebuild = [&](float) {
        events.push_back("rebuild@" + std::to_string(Director::getInstance()->getTotalFrames()));
        scheduler()->unschedule("timer", &plainTarget);
        scheduler()->schedule(rebuild, &plainTarget, 0.0f, false, "timer");
    };
    scheduler()->schedule(rebuild, &plainTarget, 0.0f, false, "timer");
    int onceFires = 0;
    scheduler()->schedule(
        [&](float) {
            ++onceFires;
            scheduler()->unschedule("self", &plainTarget);
        },
        &plainTarget, 0.0f, false, "self");
    step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"rebuild@1", "rebuild@2", "rebuild@3"}));
    EXPECT_EQ(onceFires, 1);
    EXPECT_TRUE(scheduler()->isScheduled("timer", &plainTarget));
}

TEST_F(SchedulerTest, ReschedulingTheFiringKeyMakesAFreshTimerThatCountsFromTheNextFrame) {
    std::vector<unsigned> frames;
    bool rearmed = false;
    std::function<void(float)> fn = [&](float) {
        frames.push_back(Director::getInstance()->getTotalFrames());
        if (!rearmed) {
            rearmed = true;
            // Replaces the timer that is firing right now. If the new one counted frame 2 as well,
            // it would fire in frame 3; if the old one lived on, frames 6 and 8 would be listed
            // too.
            scheduler()->schedule(fn, &plainTarget, 0.25f, 0, 0.0f, false, "login");
        }
    };
    scheduler()->schedule(fn, &plainTarget, 0.25f, Scheduler::REPEAT_FOREVER, 0.0f, false, "login");
    step(8, 0.125f);
    // first fire in frame 2; the re-armed one-shot counts frames 3 and 4 and fires once; the old timer is
    // gone
    EXPECT_EQ(frames, (std::vector<unsigned>{2, 4}));
    EXPECT_FALSE(scheduler()->isScheduled("login", &plainTarget));
}

TEST_F(SchedulerTest, AnythingCreatedDuringAFrameStartsInTheNextOne) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    step(1);
    Ticker* late = Ticker::create();
    scene->addChild(late);
    std::vector<std::string> log;
    Ticker* early = Ticker::create();
    scene->addChild(early);
    early->onUpdate = [&] {
        // Schedules just once. Repeating it in a later frame would replace the timer and could
        // restart it before it ever fired.
        if (!late->isScheduled("t")) {
            late->scheduleUpdate();
            late->schedule(
                [&](float) {
                    log.push_back("timer@" + std::to_string(Director::getInstance()->getTotalFrames()));
                },
                0.0f, "t");
        }
    };
    early->scheduleUpdate();
    step(1);  // frame 2: early schedules late's update and timer
    EXPECT_TRUE(late->ticks.empty());
    EXPECT_TRUE(log.empty());
    step(1);
    EXPECT_EQ(late->ticks.size(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"timer@3"}));
}

TEST_F(SchedulerTest, UpdatesRunInSchedulingOrderOncePerFrameAndStopForRemovedNodes) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    std::vector<int> order;
    Ticker* a = Ticker::create();
    Ticker* b = Ticker::create();
    scene->addChild(a);
    scene->addChild(b);
    b->onUpdate = [&] { order.push_back(2); };
    a->onUpdate = [&] {
        order.push_back(1);
        if (a->ticks.size() == 2) a->removeFromParent();  // the last reference goes during its own update
    };
    // b goes first although a was added to the scene first: scheduling decides the order. Frames 1
    // and 2 give 2, 1 each; a leaves during frame 2, so frame 3 gives 2 alone.
    b->scheduleUpdate();
    a->scheduleUpdate();
    a->scheduleUpdate();  // idempotent
    step(3);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 2, 1, 2}));
}

TEST_F(SchedulerTest, NodeTimersAndUpdatesWaitWhileTheNodeIsOutOfTheTreeOrPaused) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    step(1);
    Ticker* node = Ticker::create();
    node->retain();
    node->scheduleUpdate();
    // The timer gathers 0.125 in the one frame before the pause and 0.125 in the one after it,
    // which makes the 0.25 it reports. The frames spent outside the tree or paused add nothing.
    node->schedule(memberTimer(&Ticker::onTimer), 0.25f);
    step(4, 0.125f);
    EXPECT_TRUE(node->ticks.empty()) << "held paused until it enters";
    scene->addChild(node);
    step(1, 0.125f);
    EXPECT_EQ(node->ticks.size(), 1u);
    node->pause();
    step(4, 0.125f);
    EXPECT_EQ(node->ticks.size(), 1u);
    EXPECT_TRUE(node->timerDts.empty());
    node->resume();
    step(1, 0.125f);
    EXPECT_EQ(node->timerDts, (std::vector<float>{0.25f})) << "elapsed time kept across the pause";
    node->removeFromParentAndCleanup(false);
    step(2, 0.125f);
    EXPECT_EQ(node->ticks.size(), 2u);
    scene->addChild(node);
    step(1, 0.125f);
    EXPECT_EQ(node->ticks.size(), 3u) << "survives removal without clean-up";
    node->removeFromParent();
    scene->addChild(node);
    step(2, 0.125f);
    EXPECT_EQ(node->ticks.size(), 3u) << "clean-up unscheduled it";
    node->release();
}

TEST_F(SchedulerTest, NonNodeTargetsPauseOnlyThroughTheScheduler) {
    int fires = 0;
    // With no tree to enter, the target starts paused through the true argument and stays so until
    // resumeTarget().
    scheduler()->schedule([&](float) { ++fires; }, &plainTarget, 0.0f, true, "paused");
    step(2);
    EXPECT_EQ(fires, 0);
    scheduler()->resumeTarget(&plainTarget);
    step(2);
    EXPECT_EQ(fires, 2);
    scheduler()->pauseTarget(&plainTarget);
    EXPECT_TRUE(scheduler()->isTargetPaused(&plainTarget));
    step(1);
    EXPECT_EQ(fires, 2);
}

TEST_F(SchedulerTest, HandOverRunsInQueueOrderOnTheGameThreadAndLaterQueuedWorkWaits) {
    std::vector<int> order;
    std::thread worker([&] {
        // The number is captured by value because the work runs long after the loop variable is
        // gone. The worker only queues; the vector itself is touched later, inside a frame.
        for (int i = 0; i < 3; ++i) scheduler()->performInGameThread([&order, i] { order.push_back(i); });
    });
    worker.join();
    scheduler()->performInGameThread([&] {
        order.push_back(10);
        // Queued while the queue is being worked off, so it waits for the next frame. Otherwise
        // work that queues itself again would keep a frame from ending.
        scheduler()->performInGameThread([&] { order.push_back(11); });
    });
    EXPECT_TRUE(order.empty()) << "nothing runs outside a frame";
    step(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 10}));
    Director::getInstance()->stopAnimation();
    step(3);
    EXPECT_EQ(order.size(), 4u) << "the queue waits while the loop is stopped";
    Director::getInstance()->startAnimation();
    step(1);
    EXPECT_EQ(order.back(), 11);
}

TEST_F(SchedulerTest, HandOverIsSafeFromManyThreads) {
    std::atomic<int> ran{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) scheduler()->performInGameThread([&] { ++ran; });
        });
    }
    // Joining first puts all 4 * 250 entries in the queue before the single frame that must run
    // them; a lost or doubled entry would change the total.
    for (auto& thread : threads) thread.join();
    step(1);
    EXPECT_EQ(ran.load(), 1000);
}

/*
 * Drives the Director frame by frame through the fixture's step() and checks what each frame does
 * and in which order. A scene handed to runWithScene or replaceScene is only queued; the next
 * frame swaps it in before running actions, updates, timers and handed-over work, and then drains
 * the autorelease pool. Most order checks compare a shared string log that recording scenes and
 * callbacks append to, so a test clears the log once its set-up events are of no more interest.
 * The other tests cover stopping and ending the loop, resetting the director, the state mirrored
 * in EngineServices, the Application start-up and the fixture's own frame counting.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/action_instant.h"
#include "engine/app/application.h"
#include "engine/app/director.h"
#include "engine/app/gl_view.h"
#include "engine/base/autorelease_pool.h"
#include "engine/base/engine_services.h"
#include "engine/scene/scene.h"
#include "engine/scheduler/scheduler.h"
#include "engine/testing/engine_fixture.h"
#include "life_cycle_recorder.h"

using namespace engine;
using namespace engine::testing;

namespace {

using Log = std::vector<std::string>;

using RecordingScene = LifeCycleRecorder<Scene>;

// The log outlives the scenes and nodes that write to it through a raw pointer while a test runs,
// which is why it lives in the fixture and not in them.
class DirectorTest : public EngineFixture {
protected:
    Director* director() { return Director::getInstance(); }
    Log log;
};

}  // namespace

// The old scene is torn down completely, destructor included, before the new one enters, so the
// two are never live side by side during a change. The raw pointer first dangles after the second
// step and is not used from there on.
TEST_F(DirectorTest, SceneChangesApplyAtTheStartOfTheNextFrameInExitCleanupReleaseEnterOrder) {
    RecordingScene* first = RecordingScene::create("first", &log);
    director()->runWithScene(first);
    EXPECT_EQ(director()->getRunningScene(), nullptr) << "null before the first frame";
    step(1);
    EXPECT_EQ(director()->getRunningScene(), first);
    EXPECT_EQ(log, (Log{"first:enter", "first:enterFinished"}));
    log.clear();
    RecordingScene* second = RecordingScene::create("second", &log);
    director()->replaceScene(second);
    // replaceScene alone changes nothing visible: the old scene stays the running one until a
    // frame begins.
    EXPECT_EQ(director()->getRunningScene(), first);
    step(1);
    EXPECT_EQ(log, (Log{"first:exitStarted", "first:exit", "first:cleanup", "first:destroyed", "second:enter",
                        "second:enterFinished"}));
    EXPECT_EQ(director()->getRunningScene(), second);
}

// Three requests are made between two frames and only the last valid one counts. The skipped scene
// gets neither enter, exit nor cleanup, just its destructor.
TEST_F(DirectorTest, ASupersededPendingSceneNeverEntersAndReplacingWithTheRunningOneIsIgnored) {
    RecordingScene* first = RecordingScene::create("first", &log);
    director()->runWithScene(first);
    step(1);
    log.clear();
    director()->replaceScene(RecordingScene::create("skipped", &log));
    director()->replaceScene(first);
    director()->replaceScene(RecordingScene::create("taken", &log));
    step(1);
    // skipped:destroyed comes last because the autorelease pool still holds that scene until the
    // drain at the end of the frame, after taken has entered.
    EXPECT_EQ(log, (Log{"first:exitStarted", "first:exit", "first:cleanup", "first:destroyed", "taken:enter",
                        "taken:enterFinished", "skipped:destroyed"}));
}

// Timers run after the point in the frame where scene changes apply. A request made from a timer
// is therefore too late for its own frame: the first step logs only "asked", and the second does
// the whole change.
TEST_F(DirectorTest, AReplacementAskedFromInsideTheOldSceneWaitsForTheNextFrame) {
    RecordingScene* first = RecordingScene::create("first", &log);
    director()->runWithScene(first);
    step(1);
    log.clear();
    // A delay of 0 makes the timer fire in the very next frame. The callback belongs to the scene
    // it asks to replace, so an immediate change would destroy that scene while its own callback
    // is running.
    first->scheduleOnce(
        [&](float) {
            director()->replaceScene(RecordingScene::create("next", &log));
            log.push_back("asked");
        },
        0.0f, "go");
    step(1);
    EXPECT_EQ(log, (Log{"asked"}));
    step(1);
    EXPECT_EQ(log.back(), "next:enterFinished");
}

// Everything is registered before the first step, so it all runs in the same frame that enters the
// scene. Work registered from inside onEnter behaves differently and waits one frame more.
TEST_F(DirectorTest, AFrameRunsActionsThenUpdatesThenTimersThenHandOverThenDrains) {
    struct Updater : Node {
        static Updater* create(Log* log) {
            // The engine:: qualifier is needed: inside the struct the plain name create finds the
            // static member, which hides the engine's template.
            auto* node = engine::create<Updater>();
            node->log = log;
            return node;
        }
        void update(float) override { log->push_back("update"); }
        // A local struct cannot reach the fixture's log by itself, so create() hands it this
        // pointer.
        Log* log = nullptr;
    };
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    Updater* node = Updater::create(&log);
    scene->addChild(node);
    node->scheduleUpdate();
    node->schedule([&](float) { log.push_back("timer"); }, 0.0f, "timer");
    node->runAction(CallFunc::create([&] { log.push_back("action"); }));
    // The hand-over is queued before the action, update and timer of the frame have run, yet it is
    // logged last: its place depends on the frame's phases and not on when it was asked for.
    director()->getScheduler()->performInGameThread([&] {
        log.push_back("handOver");
        Node::create();  // autoreleased during the frame, gone by its end
    });
    step(1);
    EXPECT_EQ(log, (Log{"action", "update", "timer", "handOver"}));
    // Zero shows that the drain comes after the hand-over phase, since the node created there has
    // no owner other than the pool.
    EXPECT_EQ(AutoreleasePool::getInstance()->getObjectCount(), 0u);
    EXPECT_EQ(director()->getTotalFrames(), 1u);
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 1.0f / 60.0f);
}

// A stopped loop keeps its pending scene and its timers and picks both up again on startAnimation.
// After end() further steps have no effect, so the timer count stays at 1.
TEST_F(DirectorTest, AStoppedOrEndedLoopDoesNothingAtAll) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    int timers = 0;
    director()->getScheduler()->schedule([&](float) { ++timers; }, this, 0.0f, false, "count");
    director()->stopAnimation();
    // Three steps while stopped neither enter the scene nor fire the timer, and they do not count
    // as frames either.
    step(3);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(timers, 0);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    director()->startAnimation();
    step(1);
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_EQ(timers, 1);
    director()->end();
    step(2);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(timers, 1);
    // The timer's callback refers to the local variable timers and its target is the test object,
    // so it has to be removed before both go out of scope.
    director()->getScheduler()->unscheduleAllForTarget(this);
}

// The running scene gets the full exit sequence. The pending one never entered, so it gets cleanup
// without any exit call.
TEST_F(DirectorTest, ResetForTestExitsAndReleasesScenesAndStartsCountingAgain) {
    director()->runWithScene(RecordingScene::create("running", &log));
    step(2);
    director()->replaceScene(RecordingScene::create("pending", &log));
    log.clear();
    // No frame runs after the pending scene is created, so its destruction, like that of the
    // running one, has to happen within this call.
    director()->resetForTest();
    EXPECT_EQ(log, (Log{"running:exitStarted", "running:exit", "running:cleanup", "running:destroyed",
                        "pending:cleanup", "pending:destroyed"}));
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
}

// The facilities read the director's state from the services: they must follow every change of it.
TEST_F(DirectorTest, TheServicesFollowTheViewTheScaleAndTheSceneChange) {
    EngineServices* services = EngineServices::getInstance();
    EXPECT_EQ(services->scheduler, director()->getScheduler());
    EXPECT_EQ(services->actionManager, director()->getActionManager());
    EXPECT_EQ(services->eventDispatcher, director()->getEventDispatcher());
    EXPECT_EQ(services->textureCache, director()->getTextureCache());

    GLView* view = director()->getOpenGLView();
    // With the width fixed, the scale is 1080 / 720 = 1.5 and the height follows as 2400 / 1.5 =
    // 1600. The 1280 passed as design height does not show up in the result.
    view->setFrameSize(1080.0f, 2400.0f);
    view->setDesignResolutionSize(720.0f, 1280.0f, ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(services->winSize, Size(720.0f, 1600.0f));
    EXPECT_EQ(Scene::create()->getContentSize(), Size(720.0f, 1600.0f)) << "a new scene fills the window";
    GLView* other = GLView::create("other");
    // A view that is not attached to the director changes its own resolution only; had it been
    // published too, winSize would now be 100 x 100.
    other->setDesignResolutionSize(100.0f, 100.0f, ResolutionPolicy::EXACT_FIT);
    EXPECT_EQ(services->winSize, Size(720.0f, 1600.0f)) << "only the director's view counts";

    director()->setContentScaleFactor(2.0f);
    EXPECT_EQ(services->contentScaleFactor, 2.0f);

    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    // The services change in step with the director: a queued scene is not published before the
    // frame that makes it run.
    EXPECT_EQ(services->runningScene, nullptr);
    step(1);
    EXPECT_EQ(services->runningScene, scene);
    director()->resetForTest();
    EXPECT_EQ(services->runningScene, nullptr);
    EXPECT_EQ(services->contentScaleFactor, 1.0f);
}

TEST_F(DirectorTest, TheApplicationAsksForAttributesThenFinishesLaunching) {
    struct App : Application {
        void initGLContextAttrs() override {
            calls.push_back("attrs");
            GLView::setGLContextAttrs(GLContextAttrs{8, 8, 8, 8, 24, 8});
        }
        bool applicationDidFinishLaunching() override {
            calls.push_back("launched");
            return true;
        }
        Log calls;
    };
    {
        // The inner scope ends the application's life early, so that the check after it can see
        // the destructor clear the global instance.
        App app;
        EXPECT_EQ(Application::getInstance(), &app);
        EXPECT_TRUE(app.run());
        EXPECT_EQ(app.calls, (Log{"attrs", "launched"}));
        EXPECT_EQ(GLView::getGLContextAttrs().stencilBits, 8);
        Application::setCurrentLanguageForTest(LanguageType::KOREAN);
        EXPECT_EQ(app.getCurrentLanguage(), LanguageType::KOREAN);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

// Even with a delay of 0, an action, an update and a timer started in onEnter stay out of the
// frame that enters the scene. The first step therefore logs nothing and the second runs all three
// in the usual order.
TEST_F(DirectorTest, WorkStartedDuringTheSceneChangeWaitsForTheNextFrame) {
    struct EnteringScene : Scene {
        static EnteringScene* create(Log* log) {
            auto* scene = engine::create<EnteringScene>();
            scene->log = log;
            return scene;
        }
        void onEnter() override {
            Scene::onEnter();
            runAction(CallFunc::create([this] { log->push_back("action"); }));
            scheduleUpdate();
            scheduleOnce([this](float) { log->push_back("timer"); }, 0.0f, "once");
        }
        void update(float) override { log->push_back("update"); }
        Log* log = nullptr;
    };
    director()->runWithScene(EnteringScene::create(&log));
    step(1);
    EXPECT_TRUE(log.empty());
    step(1);
    EXPECT_EQ(log, (Log{"action", "update", "timer"}));
}

// A partial last frame is run whole: 0.25 s in steps of 0.1 s is 2.5 frames and counts as 3. The
// case of 0.2 s at 1/60 s has to give exactly 12, although neither value is exact as a float.
TEST_F(DirectorTest, StepSecondsCountsWholeFrames) {
    struct Case {
        float seconds, dt;
        unsigned frames;
    };
    for (Case c : {Case{1.0f, 1.0f / 60.0f, 60}, Case{0.2f, 1.0f / 60.0f, 12}, Case{0.25f, 0.1f, 3}}) {
        // The frame total accumulates over steps; without the reset the second case would read 60
        // + 12 = 72.
        director()->resetForTest();
        stepSeconds(c.seconds, c.dt);
        EXPECT_EQ(director()->getTotalFrames(), c.frames) << c.seconds << " s of " << c.dt;
    }
}

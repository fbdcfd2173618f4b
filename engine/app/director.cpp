/*
 * Drives the game frame by frame over the services published in EngineServices. replaceScene only
 * records a retained pending scene, and the next frame applies it before anything else is updated,
 * so a request made in mid-frame does not tear down the scene beneath its caller. The clock-based
 * mainLoop measures the elapsed time and passes it to the other overload, which does the work.
 * Scene references move from the pending to the running slot and are released when the scene is
 * replaced.
 */
#include "engine/app/director.h"

#include <algorithm>

#include "engine/actions/action_manager.h"
#include "engine/app/gl_view.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/base/autorelease_pool.h"
#include "engine/events/event_dispatcher.h"
#include "engine/platform/clock.h"
#include "engine/scene/draw_recorder.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture_cache.h"
#include "engine/scheduler/scheduler.h"
#include "engine/storage/user_default.h"
#include "engine/ui/layout_loader.h"

namespace engine {

// Never destroyed: nodes that die during program exit still reach the managers.
Director* Director::getInstance() {
    static Director* s_instance = new Director();
    return s_instance;
}

Director::Director() {
    _services->scheduler = new Scheduler();
    _services->actionManager = new ActionManager();
    _services->eventDispatcher = new EventDispatcher();
    _services->textureCache = new TextureCache();
}

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    // The new view is retained before the old one is released, and _view is set before the size is
    // read, because getVisibleSize looks at it. A null view gives a zero size.
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
    _services->winSize = getVisibleSize();
}

void Director::viewSizeChanged(const GLView* view) {
    if (view == _view) _services->winSize = getVisibleSize();
}

void Director::startAnimation() {
    _animationStopped = false;
    // Forgetting the last tick keeps the time spent stopped from arriving as one huge dt.
    _hasLastTick = false;
}

void Director::replaceScene(Scene* scene) {
    // Null, the scene already running and the one already pending are ignored, so no extra
    // reference is taken.
    if (!scene || scene == _services->runningScene || scene == _pendingScene) return;
    scene->retain();
    Scene* superseded = _pendingScene;
    _pendingScene = scene;
    // Released only after the pointer has moved on, so code run by its destruction does not find
    // it still pending.
    if (superseded) superseded->release();
}

Size Director::getVisibleSize() const {
    return _view ? _view->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const {
    return _view ? _view->getVisibleOrigin() : Vec2::ZERO;
}

Size Director::getWinSizeInPixels() const {
    return getWinSize() * _services->contentScaleFactor;
}

void Director::mainLoop(float dt) {
    // A skipped frame is not counted and does not advance the clock.
    if (_animationStopped || _ended) return;
    ++_totalFrames;
    // A negative dt counts as 0, so time does not run backwards.
    _deltaTime = std::max(dt, 0.0f);
    _services->scheduler->beginFrame(_totalFrames);
    _services->actionManager->beginFrame(_totalFrames);
    Clock::advanceFrame(_deltaTime);
    // Settings changed during the frame are written once, at its end.
    UserDefault::getInstance()->beginFrame();
    applyPendingScene();
    // Actions go first, so updates and timers see the property values of this frame.
    _services->actionManager->update(_deltaTime);
    _services->scheduler->runUpdates(_deltaTime);
    _services->scheduler->runTimers(_deltaTime);
    _services->scheduler->runHandOver();
    UserDefault::getInstance()->endFrame();
    // Drained after all callbacks, so objects autoreleased during the frame last until here; the
    // capture below draws what is left.
    AutoreleasePool::getInstance()->drain();
    if (_captureEnabled) captureFrame();
}

// The frame clears to opaque black and shows the visible area in design points.
void Director::captureFrame() {
    Size frame = _view ? _view->getFrameSize() : Size::ZERO;
    // Without a view both sizes are zero. Fractions of the frame size are cut off.
    DrawRecorder recorder(getVisibleSize(), static_cast<int>(frame.width), static_cast<int>(frame.height));
    recorder.beginWithClear(Color4F(0.0f, 0.0f, 0.0f, 1.0f));
    if (_services->runningScene) _services->runningScene->visit();
    _lastFrameDrawList = recorder.end();
}

void Director::mainLoop() {
    double now = Clock::monotonicSeconds();
    float dt = _hasLastTick ? static_cast<float>(now - _lastTick) : 0.0f;
    _lastTick = now;
    _hasLastTick = true;
    mainLoop(dt);
}

// The old scene exits and is cleaned up and released before the new one enters.
void Director::applyPendingScene() {
    if (!_pendingScene) return;
    Scene* next = _pendingScene;
    // Cleared before the callbacks below, so a replaceScene call made from one of them is kept for
    // the next frame.
    _pendingScene = nullptr;
    if (Scene* old = _services->runningScene) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        // Cleared before the release, so the services no longer point to a scene that may be
        // destroyed.
        _services->runningScene = nullptr;
        old->release();
    }
    // Takes over the reference that replaceScene took; no further retain is needed.
    _services->runningScene = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::drainAutoreleasePoolForTest() {
    AutoreleasePool::getInstance()->drain();
}

void Director::resetForTest() {
    if (Scene* running = _services->runningScene) {
        // The exit callbacks are sent only to a scene that is running, while cleanup and release
        // follow in either case.
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
        _services->runningScene = nullptr;
        running->release();
    }
    if (Scene* pending = _pendingScene) {
        // A pending scene has not been entered by the director, so it gets no exit callbacks.
        pending->cleanup();
        _pendingScene = nullptr;
        pending->release();
    }
    AutoreleasePool::getInstance()->drain();
    _services->actionManager->resetForTest();
    _services->scheduler->resetForTest();
    _services->eventDispatcher->resetForTest();
    ArmatureDataManager::getInstance()->resetForTest();
    ui::LayoutLoader::purgeCache();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    ui::LayoutLoader::purgeCache();
    _services->textureCache->removeAllTextures();
    if (_view) _view->resetTouchesForTest();
    // A second drain, for objects that the resets above put into the pool after the first.
    AutoreleasePool::getInstance()->drain();
    _totalFrames = 0;
    _captureEnabled = false;
    _lastFrameDrawList = DrawList();
    _deltaTime = 0.0f;
    _animationStopped = false;
    _ended = false;
    _hasLastTick = false;
    _services->contentScaleFactor = 1.0f;
    _animationInterval = 1.0 / 60.0;
}

}  // namespace engine

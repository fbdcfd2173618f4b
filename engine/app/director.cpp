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
#include "engine/ui/layout_loader.h"

namespace engine {

// Never destroyed: nodes that die during program exit still reach the managers.
Director* Director::getInstance() {
    static Director* s_instance = new Director();
    return s_instance;
}

Director::Director()
    : _scheduler(new Scheduler()),
      _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()),
      _textureCache(new TextureCache()) {}

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

void Director::startAnimation() {
    _animationStopped = false;
    _hasLastTick = false;
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == _runningScene || scene == _pendingScene) return;
    scene->retain();
    Scene* superseded = _pendingScene;
    _pendingScene = scene;
    if (superseded) superseded->release();
}

Size Director::getVisibleSize() const {
    return _view ? _view->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const {
    return _view ? _view->getVisibleOrigin() : Vec2::ZERO;
}

Size Director::getWinSizeInPixels() const {
    return getWinSize() * _contentScaleFactor;
}

void Director::mainLoop(float dt) {
    if (_animationStopped || _ended) return;
    ++_totalFrames;
    _deltaTime = std::max(dt, 0.0f);
    _scheduler->beginFrame(_totalFrames);
    _actionManager->beginFrame(_totalFrames);
    Clock::advanceFrame(_deltaTime);
    applyPendingScene();
    _actionManager->update(_deltaTime);
    _scheduler->runUpdates(_deltaTime);
    _scheduler->runTimers(_deltaTime);
    _scheduler->runHandOver();
    AutoreleasePool::getInstance()->drain();
    if (_captureEnabled) captureFrame();
}

// The frame clears to opaque black and shows the visible area in design points.
void Director::captureFrame() {
    Size frame = _view ? _view->getFrameSize() : Size::ZERO;
    DrawRecorder recorder(getVisibleSize(), static_cast<int>(frame.width), static_cast<int>(frame.height));
    recorder.beginWithClear(Color4F(0.0f, 0.0f, 0.0f, 1.0f));
    if (_runningScene) _runningScene->visit();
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
    _pendingScene = nullptr;
    if (Scene* old = _runningScene) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        _runningScene = nullptr;
        old->release();
    }
    _runningScene = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::drainAutoreleasePoolForTest() {
    AutoreleasePool::getInstance()->drain();
}

void Director::resetForTest() {
    if (Scene* running = _runningScene) {
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
        _runningScene = nullptr;
        running->release();
    }
    if (Scene* pending = _pendingScene) {
        pending->cleanup();
        _pendingScene = nullptr;
        pending->release();
    }
    AutoreleasePool::getInstance()->drain();
    _actionManager->resetForTest();
    _scheduler->resetForTest();
    _eventDispatcher->resetForTest();
    ArmatureDataManager::getInstance()->resetForTest();
    ui::LayoutLoader::purgeCache();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    ui::LayoutLoader::purgeCache();
    _textureCache->removeAllTextures();
    if (_view) _view->resetTouchesForTest();
    AutoreleasePool::getInstance()->drain();
    _totalFrames = 0;
    _captureEnabled = false;
    _lastFrameDrawList = DrawList();
    _deltaTime = 0.0f;
    _animationStopped = false;
    _ended = false;
    _hasLastTick = false;
    _contentScaleFactor = 1.0f;
    _animationInterval = 1.0 / 60.0;
}

}  // namespace engine

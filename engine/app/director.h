#pragma once

#include "engine/base/engine_services.h"
#include "engine/base/geometry.h"
#include "engine/scene/draw_command.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Scene;
class Scheduler;
class TextureCache;

// Owns the frame loop and the single scheduler, action manager, event dispatcher and texture cache, which it
// publishes with the view size, content scale and running scene in EngineServices for the facilities. A
// frame runs: scene change, actions, per-node updates, timers, hand-over queue, autorelease drain, and, when
// capture is on, the frame's draw list.
class Director {
public:
    static Director* getInstance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    GLView* getOpenGLView() const { return _view; }
    void setOpenGLView(GLView* view);
    // The view calls it when its visible size changes; another view than the director's is ignored.
    void viewSizeChanged(const GLView* view);

    void setAnimationInterval(double interval) { _animationInterval = interval; }
    double getAnimationInterval() const { return _animationInterval; }
    // While stopped, mainLoop does nothing at all.
    void stopAnimation() { _animationStopped = true; }
    void startAnimation();
    bool isAnimationStopped() const { return _animationStopped; }

    // Both record a pending scene (retained) that the next frame applies.
    void runWithScene(Scene* scene) { replaceScene(scene); }
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _services->runningScene; }
    Scene* getPendingScene() const { return _pendingScene; }

    Scheduler* getScheduler() const { return _services->scheduler; }
    ActionManager* getActionManager() const { return _services->actionManager; }
    EventDispatcher* getEventDispatcher() const { return _services->eventDispatcher; }
    TextureCache* getTextureCache() const { return _services->textureCache; }

    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getWinSize() const { return getVisibleSize(); }
    Size getWinSizeInPixels() const;
    float getContentScaleFactor() const { return _services->contentScaleFactor; }
    void setContentScaleFactor(float factor) { _services->contentScaleFactor = factor; }

    float getDeltaTime() const { return _deltaTime; }
    unsigned getTotalFrames() const { return _totalFrames; }

    // Ends the game: afterwards mainLoop does nothing.
    void end() { _ended = true; }
    bool isEnded() const { return _ended; }

    // One frame with the given dt.
    void mainLoop(float dt);
    // One frame with dt from the monotonic clock (Clock); the first frame after startAnimation gets 0.
    void mainLoop();

    // While on, every frame ends by recording the running scene's draw list (design points, origin
    // bottom-left).
    void setCaptureEnabled(bool enabled) { _captureEnabled = enabled; }
    bool isCaptureEnabled() const { return _captureEnabled; }
    // The list of the last frame that captured; empty before.
    const DrawList& getLastFrameDrawList() const { return _lastFrameDrawList; }

    void drainAutoreleasePoolForTest();
    // Exits, cleans up and releases the running and pending scenes, empties the managers and caches, drains
    // the pool and starts the frame count again. The view is kept.
    void resetForTest();

private:
    Director();
    ~Director() = default;
    void applyPendingScene();
    void captureFrame();

    EngineServices* _services = EngineServices::getInstance();  // holds the managers and the running scene
    GLView* _view = nullptr;
    Scene* _pendingScene = nullptr;

    double _animationInterval = 1.0 / 60.0;
    bool _animationStopped = false;
    bool _ended = false;
    float _deltaTime = 0.0f;
    unsigned _totalFrames = 0;
    bool _captureEnabled = false;
    DrawList _lastFrameDrawList;
    bool _hasLastTick = false;
    double _lastTick = 0.0;
};

}  // namespace engine

#pragma once

#include "engine/base/geometry.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class TextureCache;

// The engine-wide managers and figures the facilities read, so that none of them reaches up into the
// director: the director fills it when it is made and keeps it current (view size, scale, scene change).
struct EngineServices {
    // The one set; never destroyed, so nodes that die during program exit still reach the managers.
    static EngineServices* getInstance();

    Scheduler* scheduler = nullptr;
    ActionManager* actionManager = nullptr;
    EventDispatcher* eventDispatcher = nullptr;
    TextureCache* textureCache = nullptr;
    // The visible area of the director's view in design points; zero while there is no view.
    Size winSize = Size::ZERO;
    float contentScaleFactor = 1.0f;
    // The scene the frames run; the director holds the reference.
    Scene* runningScene = nullptr;
};

}  // namespace engine

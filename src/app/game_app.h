#pragma once

#include "engine/app/application.h"

// The application delegate: fixes the surface, the view, the frame interval and the design resolution, runs
// the logo scene, and tells the managers that care when the app goes to the background and comes back.
class GameApp : public engine::Application {
public:
    GameApp() = default;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

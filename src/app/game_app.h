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

    // Hands the lower folders what only the app knows: every folder's window table, and the scene change to
    // the own world. Runs before the first scene opens a window; running it again changes nothing.
    static void ConnectFolders();
};

#pragma once

#include "engine/scene/scene.h"

// The middle of a world change: the clouds hold, the pending world becomes the shown one as this scene
// enters, and 0.2 s later the battle scene of that world replaces it.
class MidScene : public engine::Scene {
public:
    // Starts a world change from whatever scene runs: the clouds close over it, frozen underneath.
    static void ChangeToGameScene();

    static MidScene* create();
    bool init() override;
    void onEnter() override;
};

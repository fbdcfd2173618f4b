#pragma once

#include "engine/scene/scene.h"

// A bare development scene that hosts the window canvas, the tutorial layer and the music; the game flow
// never enters it.
class MainScene : public engine::Scene {
public:
    static MainScene* create();
    bool init() override;
};

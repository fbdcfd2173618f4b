#pragma once

#include "engine/scene/scene.h"

// The middle of a run reset: the clouds hold while the run is cleared as this scene enters, and 0.2 s later a
// new battle scene replaces it.
class ResetScene : public engine::Scene {
public:
    // Starts the reset from the running battle scene, which keeps running under the closing clouds.
    static void Reset();

    static ResetScene* create();
    bool init() override;
    void onEnter() override;
};

#pragma once

#include "engine/scene/layer.h"

// The battle scene's window canvas; it opens the first windows of the world on screen.
class GameUILayer : public engine::Layer {
public:
    static GameUILayer* create();
    bool init() override;
};

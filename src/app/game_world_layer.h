#pragma once

#include <vector>

#include "engine/scene/layer.h"

enum eWorldLayer {
    WORLD_LAYER_BACKGROUND = 0,
    WORLD_LAYER_MAIN = 1,
    WORLD_LAYER_FOREGROUND = 2,
};

// The scrolling world: background, main and foreground layers; its x is the world's scroll position.
class GameWorldLayer : public engine::Layer {
public:
    static GameWorldLayer* create();
    bool init() override;
    virtual engine::Node* GetLayer(int index);

private:
    std::vector<engine::Node*> m_vecLayer;
};

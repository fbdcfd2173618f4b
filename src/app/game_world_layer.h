#pragma once

#include "engine/scene/layer.h"

class GameBackgroundLayer;
class GameForegroundLayer;
class GameMainLayer;

// The world layers, by index of GameWorldLayer::GetLayer.
enum eWorldLayer {
    WORLD_LAYER_BACKGROUND = 0,
    WORLD_LAYER_MAIN = 1,
    WORLD_LAYER_FOREGROUND = 2,
};

// The battle world, wider than the screen: its x position is the scroll position (0 shows the world's left
// edge, visible width - world width its right edge). It holds the background picture, the main layer with
// every battle object and a foreground layer.
class GameWorldLayer : public engine::Layer {
public:
    static GameWorldLayer* create();
    bool init() override;

    // By eWorldLayer; null above WORLD_LAYER_FOREGROUND or without that layer.
    virtual engine::Node* GetLayer(int index);

private:
    GameBackgroundLayer* m_pBackground = nullptr;
    GameMainLayer* m_pMain = nullptr;
    GameForegroundLayer* m_pForeground = nullptr;
};

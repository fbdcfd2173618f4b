#pragma once

#include <vector>

#include "engine/scene/layer.h"

// Sub-layers of the main battle layer in drawing order.
enum eMainLayer {
    MAIN_LAYER_BOTTOM = 0,
    MAIN_LAYER_TOWER_BACK = 1,
    MAIN_LAYER_BASE = 2,
    MAIN_LAYER_TOWER_FRONT = 3,
    MAIN_LAYER_ITEM = 4,
    MAIN_LAYER_BOSS = 5,
    MAIN_LAYER_ARROW = 6,
    MAIN_LAYER_COIN = 7,
    MAIN_LAYER_BULLET = 8,
    MAIN_LAYER_ANGLE = 9,
    MAIN_LAYER_COLLECTOR = 10,
    MAIN_LAYER_EFFECT = 11,
    MAIN_LAYER_COUNT = 12,
};

// The layer that holds every battle object, each in one of its sub-layers.
class GameMainLayer : public engine::Layer {
public:
    static GameMainLayer* create();
    bool init() override;
    virtual engine::Node* GetLayer(int index);

private:
    std::vector<engine::Node*> m_vecLayer;
};

#pragma once

#include "engine/scene/layer.h"

// The layer drawn above every battle object: one plain layer for what must cover the world.
class GameForegroundLayer : public engine::Layer {
public:
    static GameForegroundLayer* create();
    bool init() override;

    // Index 0 is the one layer; any other index null.
    virtual engine::Node* GetLayer(int index);

private:
    engine::Layer* m_pLayer = nullptr;
};

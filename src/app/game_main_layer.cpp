#include "app/game_main_layer.h"

GameMainLayer* GameMainLayer::create() {
    return engine::create<GameMainLayer>();
}

bool GameMainLayer::init() {
    if (!Layer::init()) return false;
    for (int i = 0; i < MAIN_LAYER_COUNT; ++i) {
        engine::Layer* layer = engine::Layer::create();
        if (!layer) return false;
        addChild(layer);
        m_vecLayer.push_back(layer);
    }
    return true;
}

engine::Node* GameMainLayer::GetLayer(int index) {
    if (index < 0 || index >= static_cast<int>(m_vecLayer.size())) return nullptr;
    return m_vecLayer[index];
}

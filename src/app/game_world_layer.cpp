#include "app/game_world_layer.h"

#include "app/game_main_layer.h"

GameWorldLayer* GameWorldLayer::create() {
    return engine::create<GameWorldLayer>();
}

bool GameWorldLayer::init() {
    if (!Layer::init()) return false;
    engine::Node* layers[] = {engine::Layer::create(), GameMainLayer::create(), engine::Layer::create()};
    for (engine::Node* layer : layers) {
        if (!layer) return false;
        addChild(layer);
        m_vecLayer.push_back(layer);
    }
    return true;
}

engine::Node* GameWorldLayer::GetLayer(int index) {
    if (index < 0 || index >= static_cast<int>(m_vecLayer.size())) return nullptr;
    return m_vecLayer[index];
}

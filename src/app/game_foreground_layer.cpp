/*
 * Wraps one plain child layer, raised to a high z order, and hands it out as index 0 for what must
 * cover the world.
 */
#include "app/game_foreground_layer.h"

namespace {

const int kForegroundZ = 1000;

}  // namespace

GameForegroundLayer* GameForegroundLayer::create() {
    return engine::create<GameForegroundLayer>();
}

bool GameForegroundLayer::init() {
    if (!Layer::init()) return false;
    m_pLayer = engine::Layer::create();
    addChild(m_pLayer, kForegroundZ);
    return true;
}

engine::Node* GameForegroundLayer::GetLayer(int index) {
    return index == 0 ? m_pLayer : nullptr;
}

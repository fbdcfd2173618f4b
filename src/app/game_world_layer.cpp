/*
 * Builds the battle world's three child layers, adding background, main and foreground in that
 * order, and hands them out by index. A layer that can't be created is skipped and init still
 * succeeds.
 */
#include "app/game_world_layer.h"

#include "app/game_background_layer.h"
#include "app/game_foreground_layer.h"
#include "app/game_main_layer.h"

GameWorldLayer* GameWorldLayer::create() {
    return engine::create<GameWorldLayer>();
}

bool GameWorldLayer::init() {
    if (!Layer::init()) return false;
    m_pBackground = GameBackgroundLayer::create();
    if (m_pBackground) addChild(m_pBackground);
    m_pMain = GameMainLayer::create();
    if (m_pMain) addChild(m_pMain);
    m_pForeground = GameForegroundLayer::create();
    if (m_pForeground) addChild(m_pForeground);
    return true;
}

// Negative indices reach the default too, so callers must check for null.
engine::Node* GameWorldLayer::GetLayer(int index) {
    switch (index) {
        case WORLD_LAYER_BACKGROUND:
            return m_pBackground;
        case WORLD_LAYER_MAIN:
            return m_pMain;
        case WORLD_LAYER_FOREGROUND:
            return m_pForeground;
        default:
            return nullptr;
    }
}

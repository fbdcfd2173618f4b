#pragma once

#include "engine/scene/layer.h"

namespace engine {
class EventListener;
}

// The scene's background picture across the whole world; it changes with the own scene level.
class GameBackgroundLayer : public engine::Layer {
public:
    static GameBackgroundLayer* create();
    ~GameBackgroundLayer() override;
    // Fails without a scene row for the shown world.
    bool init() override;

    engine::Node* GetBackground() const { return m_pBackground; }

private:
    void OnSceneLevelChange();

    engine::Node* m_pBackground = nullptr;
    engine::EventListener* m_pListener = nullptr;
};

#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

// The first scene: shows the logo window and, 0.2 s later, sets up every manager of the game in one fixed
// chain. Once the chain has succeeded the logo invites a tap, which opens the intro comic the first time and
// the player's own world afterwards.
class LogoScene : public engine::Scene {
public:
    static LogoScene* create();
    bool init() override;

    // The chain has succeeded: taps are taken.
    bool IsLoaded() const { return m_bLoaded; }
    const std::vector<std::string>& GetPreloadPictures() const { return m_vecPictures; }
    const std::vector<std::string>& GetPreloadSounds() const { return m_vecSounds; }
    const std::vector<std::string>& GetPreloadArmatures() const { return m_vecArmatures; }

    // The set-up steps in order; the first false logs "<name> fail" and stops the chain.
    static bool RunStartUpChain();

private:
    void ReadLoadingRes();
    void OnLoadStep(float dt);
    void OnChainSucceeded();
    bool OnTouchBegan(engine::Touch* touch, engine::Event* event);

    engine::Node* m_pCanvas = nullptr;
    std::vector<std::string> m_vecPictures;
    std::vector<std::string> m_vecSounds;
    std::vector<std::string> m_vecArmatures;
    bool m_bLoaded = false;
};

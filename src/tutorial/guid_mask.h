#pragma once

#include "engine/scene/node.h"

namespace engine {
class ClippingNode;
class Sprite;
}  // namespace engine

// The tutorial's darkening over the whole screen with a round hole over one point, showing the player where
// to touch. The hole shrinks in from a large size, then pulses; while shown it plays again every 5 s.
// Positions are in the tutorial layer's space (the design-space screen).
class GuidMask : public engine::Node {
public:
    static constexpr const char* kBgPicture = "Image/Guid/bg.png";
    static constexpr const char* kHolePicture = "Image/Guid/mask.png";
    static constexpr float kBgScale = 200.0f;
    static constexpr uint8_t kBgOpacity = 150;
    static constexpr float kReplayTime = 5.0f;

    static GuidMask* create();
    bool init() override;
    void update(float dt) override;

    // Shows the mask with its hole at pos, size wide (100 = the stencil's own size), and plays the hole.
    void StartPoint(engine::Vec2 pos, float size);
    // Moves the hole; its animation goes on.
    void MovePoint(engine::Vec2 pos);
    // Hides the mask and forgets the target, shown or not.
    void EndPoint();
    bool IsShow() const { return isVisible(); }
    // The hole shrinks in from scale 10 to its size in 0.3 s, then pulses to 1.2 times it forever.
    void PlayAction();

    engine::Vec2 GetPoint() const { return m_vPos; }
    float GetSize() const { return m_fSize; }
    // Seconds since the hole last started to shrink in.
    float GetReplayTime() const { return m_fReplayTime; }
    engine::Sprite* GetStencil() const { return m_pStencil; }
    engine::ClippingNode* GetClipping() const { return m_pClipping; }

    // Which target the hole is on (0 none); the tutorial steps set it, EndPoint clears it.
    int m_nCurTarget = 0;

private:
    engine::ClippingNode* m_pClipping = nullptr;
    engine::Sprite* m_pBg = nullptr;
    engine::Sprite* m_pStencil = nullptr;
    engine::Vec2 m_vPos;
    float m_fSize = 0;
    float m_fReplayTime = 0;
};

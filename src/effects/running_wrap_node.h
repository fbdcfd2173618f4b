#pragma once

#include <deque>

#include "engine/scene/node.h"

namespace engine {
class ClippingNode;
class LayerColor;
class Sprite;
}  // namespace engine

// A picture repeated as tiles inside a clipped rectangle, scrolling endlessly along x or y: a tile that
// scrolls out on one side comes back in on the other.
class RunningWrapNode : public engine::Node {
public:
    // Null when tile is null or has no length along the scroll direction.
    static RunningWrapNode* create(engine::Sprite* tile, float speed, bool horizontal, engine::Size clip);
    ~RunningWrapNode() override;
    using Node::init;
    virtual bool init(engine::Sprite* tile, float speed, bool horizontal, engine::Size clip);

    // Also resizes the clip.
    void setContentSize(const engine::Size& size) override;
    void update(float dt) override;

    engine::ClippingNode* GetClippingNode() const { return m_pClipping; }
    // The tiles in position order.
    const std::deque<engine::Sprite*>& GetTiles() const { return m_deqTiles; }

private:
    // Position and length of a tile along the scroll direction.
    float Along(const engine::Sprite* tile) const;
    float Length(const engine::Sprite* tile) const;
    void PlaceAlong(engine::Sprite* tile, float at) const;

    engine::Sprite* m_pTile = nullptr;  // retained
    bool m_bHorizontal = true;
    engine::Vec2 m_vVelocity;
    engine::LayerColor* m_pStencil = nullptr;
    engine::ClippingNode* m_pClipping = nullptr;
    std::deque<engine::Sprite*> m_deqTiles;
};

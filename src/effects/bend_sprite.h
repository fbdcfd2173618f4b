#pragma once

#include <string>

#include "engine/scene/sprite.h"
#include "engine/scene/sprite_mesh.h"

namespace engine {
class SpriteFrame;
}

// A sprite drawn as a vertical strip of segments that bends sideways like a stalk: the top row turns by the
// full bend angle, the rows below less and less along an ease-in curve, the bottom row not at all. The
// node's position is the bottom centre of the strip.
class BendSprite : public engine::Sprite {
public:
    static BendSprite* create(const std::string& file, int segments, float rate);
    static BendSprite* createWithSpriteFrameName(const std::string& name, int segments, float rate);
    static BendSprite* createWithSpriteFrame(engine::SpriteFrame* frame, int segments, float rate);

    using Sprite::init;
    // Builds the strip of the picture shown (fewer than one segment counts as one).
    virtual bool init(int segments, float rate);
    // Degrees, clockwise positive, at the top row.
    virtual void SetBendRotation(float degrees);
    virtual float GetBendRotation() const { return m_fBendRotation; }

    int GetSegments() const { return m_nSegments; }
    const engine::SpriteMesh& GetRestPose() const { return m_restPose; }

private:
    template <class Init>
    static BendSprite* CreateWith(Init initPicture, int segments, float rate);

    int m_nSegments = 1;
    float m_fRate = 1.0f;
    float m_fSegmentHeight = 0.0f;
    float m_fBendRotation = 0.0f;
    engine::SpriteMesh m_restPose;
};

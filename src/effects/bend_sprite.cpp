/*
 * Draws a sprite as a mesh of stacked rows and bends it by turning each row around the bottom
 * centre. The create functions differ only in how they load the picture; CreateWith then runs
 * init, which builds the straight mesh and keeps a copy as the rest pose. SetBendRotation works
 * from that copy each time, so angles replace one another instead of adding up.
 */
#include "effects/bend_sprite.h"

#include <cmath>
#include <new>

#include "engine/actions/ease_functions.h"

using namespace engine;

template <class Init>
BendSprite* BendSprite::CreateWith(Init initPicture, int segments, float rate) {
    auto* sprite = new (std::nothrow) BendSprite();
    if (!sprite) return nullptr;
    // The picture must load first, since init takes its sizes and texture coordinates from it.
    // Until autorelease is called nothing else owns the sprite, so a failure deletes it directly.
    if (!initPicture(sprite) || !sprite->init(segments, rate)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

BendSprite* BendSprite::create(const std::string& file, int segments, float rate) {
    return CreateWith([&](BendSprite* s) { return s->initWithFile(file); }, segments, rate);
}

BendSprite* BendSprite::createWithSpriteFrameName(const std::string& name, int segments, float rate) {
    return CreateWith([&](BendSprite* s) { return s->initWithSpriteFrameName(name); }, segments, rate);
}

BendSprite* BendSprite::createWithSpriteFrame(SpriteFrame* frame, int segments, float rate) {
    return CreateWith([&](BendSprite* s) { return s->initWithSpriteFrame(frame); }, segments, rate);
}

bool BendSprite::init(int segments, float rate) {
    m_nSegments = segments < 1 ? 1 : segments;
    m_fRate = rate;
    const Rect& rect = getTextureRect();
    m_fSegmentHeight = rect.size.height / m_nSegments;
    SpriteQuad quad = getQuad();
    float halfWidth = rect.size.width / 2;

    SpriteMesh mesh;
    // N segments need N + 1 rows of two vertices: 4 segments give 10 vertices and 24 indices.
    for (int i = 0; i <= m_nSegments; ++i) {
        // Row 0 shows the bottom of the picture, row N its top.
        float v = quad.tl.v + (quad.br.v - quad.tl.v) * (1.0f - static_cast<float>(i) / m_nSegments);
        float y = i * m_fSegmentHeight;
        MeshVertex left;
        left.position = Vec3(-halfWidth, y, 0.0f);
        left.texCoords = Tex2F(quad.tl.u, v);
        MeshVertex right;
        right.position = Vec3(halfWidth, y, 0.0f);
        right.texCoords = Tex2F(quad.br.u, v);
        mesh.vertices.push_back(left);
        mesh.vertices.push_back(right);
    }
    for (int j = 0; j < m_nSegments; ++j) {
        auto at = [j](int k) { return static_cast<unsigned short>(2 * j + k); };
        // Segment j uses its own row's two vertices and the two of the row above. For j = 1 the
        // triangles are 2, 3, 4 and 3, 5, 4, both wound the same way.
        mesh.indices.insert(mesh.indices.end(), {at(0), at(1), at(2), at(1), at(3), at(2)});
    }
    setPolygon(mesh);
    m_restPose = mesh;
    // The vertices are already measured from the bottom centre, so the anchor must add no offset.
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void BendSprite::SetBendRotation(float degrees) {
    m_fBendRotation = degrees;
    SpriteMesh mesh = getPolygon();
    for (int i = m_nSegments; i >= 0; --i) {
        // k runs from 0 at the top row to 1 at the bottom; with 4 segments, row 3 has k = 0.25.
        // init keeps at least one segment, so the division is defined.
        float k = static_cast<float>(m_nSegments - i) / m_nSegments;
        float rowAngle = degrees * (1.0f - ease::easeIn(k, m_fRate));
        // The engine turns clockwise for positive angles.
        float radians = -rowAngle * static_cast<float>(M_PI) / 180.0f;
        float c = std::cos(radians);
        float s = std::sin(radians);
        for (int side = 0; side < 2; ++side) {
            const Vec3& rest = m_restPose.vertices[2 * i + side].position;
            // Rotating the rest position, not the current one, keeps repeated calls from piling up
            // rotation or rounding error.
            mesh.vertices[2 * i + side].position =
                Vec3(rest.x * c - rest.y * s, rest.x * s + rest.y * c, 0.0f);
        }
    }
    setPolygon(mesh);
}

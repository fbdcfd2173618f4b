#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace engine {

// One corner of a drawn mesh: position in the node's space, colour, and texture coordinates (u left to right,
// v top to bottom, 0..1 over the texture).
struct MeshVertex {
    Vec3 position;
    Color4B color = Color4B::WHITE;
    Tex2F texCoords;
};

// The triangles a sprite draws: three indices per triangle.
struct SpriteMesh {
    std::vector<MeshVertex> vertices;
    std::vector<unsigned short> indices;
};

}  // namespace engine

#pragma once

#include <pixman.h>

#include <cstdint>
#include <vector>

#include "engine/render/picture.h"

namespace engine {

// Pixels of a target, the right and bottom edges excluded.
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelBox intersect(const PixelBox& other) const;
};

// Where one composite lands: the pixels whose centres lie in a box (hard edges, as a GPU draws an upright
// quad), inside triangles (edges antialiased), or a box the source's own transparent surroundings shape.
struct CompositeShape {
    enum class Kind { BOX, TRIANGLES, OPEN };
    Kind kind = Kind::BOX;
    PixelBox bounds;
    std::vector<pixman_triangle_t> triangles;
};

// What a composite draws onto: the picture, and optionally a clip (an alpha picture of the target's size:
// each pixel lets that share through) with the box outside which the clip lets nothing through.
struct CompositeTarget {
    Picture* picture = nullptr;
    const Picture* clip = nullptr;
    PixelBox clipBounds;
};

// Composites premultiplied sources "over" a target with pixman: result = source + target x (1 - source
// alpha). An upright unclipped draw is one pixman call; triangles, clips and opacity meet in one alpha mask
// of the draw's box.
class Compositor {
public:
    // The source is sampled at target pixel coordinates less the offset (its transform maps them); alpha
    // scales it.
    void draw(const CompositeTarget& target, pixman_image_t* source, uint8_t alpha,
              const CompositeShape& shape, int offsetX = 0, int offsetY = 0);

private:
    // An alpha image of the box's size over the reused scratch pixels.
    pixman_image_t* scratchMask(int width, int height);

    std::vector<uint32_t> _scratch;
};

}  // namespace engine

/*
 * Composites one source onto a picture through pixman. draw cuts the shape's box down to the
 * picture and the clip, then either makes one direct call or builds a mask of the box's size, in
 * which triangles, opacity and clip are multiplied together. That mask lies in the scratch buffer
 * the next masked draw reuses, so it is released before draw returns.
 */
#include "engine/render/compositor.h"

#include <algorithm>

namespace engine {

// Boxes that do not overlap give a result that empty() reports.
PixelBox PixelBox::intersect(const PixelBox& other) const {
    return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
}

namespace {

// Times 257 widens 8 bits to 16 exactly: 255 becomes 65535. The caller unrefs the image.
pixman_image_t* solidAlpha(uint8_t alpha) {
    pixman_color_t share = {0, 0, 0, static_cast<uint16_t>(alpha * 257)};
    return pixman_image_create_solid_fill(&share);
}

}  // namespace

pixman_image_t* Compositor::scratchMask(int width, int height) {
    // pixman wants rows of whole 32-bit words: a width of 5 takes 8 bytes.
    int stride = (width + 3) / 4 * 4;
    size_t words = static_cast<size_t>(stride / 4) * height;
    // The buffer only grows and keeps old pixels, so draw fills the mask before using it.
    if (_scratch.size() < words) _scratch.resize(words);
    return pixman_image_create_bits(PIXMAN_a8, width, height, _scratch.data(), stride);
}

void Compositor::draw(const CompositeTarget& target, pixman_image_t* source, uint8_t alpha,
                      const CompositeShape& shape, int offsetX, int offsetY) {
    Picture& picture = *target.picture;
    PixelBox box = shape.bounds.intersect({0, 0, picture.width(), picture.height()});
    if (target.clip) box = box.intersect(target.clipBounds);
    if (box.empty() || alpha == 0 || !source) return;
    int width = box.x1 - box.x0, height = box.y1 - box.y0;
    auto over = [&](pixman_image_t* mask, int maskX, int maskY) {
        pixman_image_composite32(PIXMAN_OP_OVER, source, mask, picture.image(), box.x0 - offsetX,
                                 box.y0 - offsetY, maskX, maskY, box.x0, box.y0, width, height);
    };
    bool triangles = shape.kind == CompositeShape::Kind::TRIANGLES;
    if (!triangles && (!target.clip || alpha == 255)) {
        // One call: the clip or the opacity is the mask as it is.
        pixman_image_t* opacity = !target.clip && alpha < 255 ? solidAlpha(alpha) : nullptr;
        over(target.clip ? target.clip->image() : opacity, box.x0, box.y0);
        if (opacity) pixman_image_unref(opacity);
        return;
    }
    pixman_image_t* mask = scratchMask(width, height);
    pixman_box32_t all = {0, 0, width, height};
    // Triangles add their coverage to a mask of zeros; a box is covered fully and can start at the
    // opacity.
    pixman_color_t fill = {0, 0, 0, static_cast<uint16_t>(triangles ? 0 : alpha * 257)};
    pixman_image_fill_boxes(PIXMAN_OP_SRC, mask, &fill, 1, &all);
    if (triangles) {
        // The shift moves target coordinates to the mask's own origin.
        pixman_add_triangles(mask, -box.x0, -box.y0, static_cast<int>(shape.triangles.size()),
                             shape.triangles.data());
        if (alpha < 255) {
            pixman_image_t* opacity = solidAlpha(alpha);
            pixman_image_composite32(PIXMAN_OP_IN, opacity, nullptr, mask, 0, 0, 0, 0, 0, 0, width, height);
            pixman_image_unref(opacity);
        }
    }
    if (target.clip) {
        pixman_image_composite32(PIXMAN_OP_IN, target.clip->image(), nullptr, mask, box.x0, box.y0, 0, 0, 0,
                                 0, width, height);
    }
    over(mask, 0, 0);
    pixman_image_unref(mask);
}

}  // namespace engine

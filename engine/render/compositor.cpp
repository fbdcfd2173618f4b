#include "engine/render/compositor.h"

#include <algorithm>

namespace engine {

PixelBox PixelBox::intersect(const PixelBox& other) const {
    return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
}

pixman_image_t* Compositor::scratchMask(int width, int height) {
    int stride = (width + 3) / 4 * 4;
    size_t words = static_cast<size_t>(stride / 4) * height;
    if (_scratch.size() < words) _scratch.resize(words);
    return pixman_image_create_bits(PIXMAN_a8, width, height, _scratch.data(), stride);
}

void Compositor::draw(const CompositeTarget& target, pixman_image_t* source, uint8_t alpha,
                      const CompositeShape& shape) {
    Picture& picture = *target.picture;
    PixelBox box = shape.bounds.intersect({0, 0, picture.width(), picture.height()});
    if (target.clip) box = box.intersect(target.clipBounds);
    if (box.empty() || alpha == 0 || !source) return;
    int width = box.x1 - box.x0, height = box.y1 - box.y0;
    bool triangles = shape.kind == CompositeShape::Kind::TRIANGLES;
    if (!target.clip && !triangles) {
        pixman_image_t* opacity = nullptr;
        if (alpha < 255) {
            pixman_color_t share = {0, 0, 0, static_cast<uint16_t>(alpha * 257)};
            opacity = pixman_image_create_solid_fill(&share);
        }
        pixman_image_composite32(PIXMAN_OP_OVER, source, opacity, picture.image(), box.x0, box.y0, 0, 0,
                                 box.x0, box.y0, width, height);
        if (opacity) pixman_image_unref(opacity);
        return;
    }
    pixman_image_t* mask = scratchMask(width, height);
    if (triangles) {
        pixman_color_t none = {0, 0, 0, 0};
        pixman_box32_t all = {0, 0, width, height};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, mask, &none, 1, &all);
        pixman_add_triangles(mask, -box.x0, -box.y0, static_cast<int>(shape.triangles.size()),
                             shape.triangles.data());
        if (alpha < 255) {
            pixman_color_t share = {0, 0, 0, static_cast<uint16_t>(alpha * 257)};
            pixman_image_t* opacity = pixman_image_create_solid_fill(&share);
            pixman_image_composite32(PIXMAN_OP_IN, opacity, nullptr, mask, 0, 0, 0, 0, 0, 0, width, height);
            pixman_image_unref(opacity);
        }
    } else {
        pixman_color_t share = {0, 0, 0, static_cast<uint16_t>(alpha * 257)};
        pixman_box32_t all = {0, 0, width, height};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, mask, &share, 1, &all);
    }
    if (target.clip) {
        pixman_image_composite32(PIXMAN_OP_IN, target.clip->image(), nullptr, mask, box.x0, box.y0, 0, 0, 0,
                                 0, width, height);
    }
    pixman_image_composite32(PIXMAN_OP_OVER, source, mask, picture.image(), box.x0, box.y0, 0, 0, box.x0,
                             box.y0, width, height);
    pixman_image_unref(mask);
}

}  // namespace engine

/*
 * Builds draw nodes and appends each solid circle to the node's list in call order, where it stays
 * until clear.
 */
#include "engine/scene/draw_node.h"

namespace engine {

DrawNode* DrawNode::create() {
    return engine::create<DrawNode>();
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               float scaleX, float scaleY, const Color4F& color) {
    _circles.push_back({center, radius, angle, segments, scaleX, scaleY, color});
}

}  // namespace engine

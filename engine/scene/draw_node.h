#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/scene/node.h"

namespace engine {

// A node that keeps the shapes drawn into it, for debug drawing; the shapes are recorded, not rasterised.
class DrawNode : public Node {
public:
    struct SolidCircle {
        Vec2 center;
        float radius = 0;
        float angle = 0;
        unsigned int segments = 0;
        float scaleX = 1;
        float scaleY = 1;
        Color4F color;
    };

    static DrawNode* create();
    std::string getDescription() const override { return "DrawNode"; }

    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                         float scaleY, const Color4F& color);
    void clear() { _circles.clear(); }
    const std::vector<SolidCircle>& getSolidCircles() const { return _circles; }

private:
    std::vector<SolidCircle> _circles;
};

}  // namespace engine

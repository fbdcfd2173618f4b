#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace engine {

// A picture for sampling: premultiplied RGBA floats (0..1), top row first.
struct RasterTexture {
    int width = 0;
    int height = 0;
    std::vector<float> pixels;

    // From 8-bit straight-alpha RGBA rows.
    static RasterTexture fromRgba8(int width, int height, const unsigned char* rgba);
    // The bilinear sample at a point in texel units (texel i's centre at i + 0.5), clamped into `area`.
    void sample(float x, float y, const Rect& area, float out[4]) const;
};

// A picture being rasterised: premultiplied RGBA floats, top row first. Blending is "source over" on
// premultiplied colour: result = source + destination x (1 - source alpha).
class RasterCanvas {
public:
    RasterCanvas(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    // Fills with a straight-alpha colour.
    void clear(const Color4F& colour);
    // Composites a premultiplied colour over one pixel.
    void blend(int x, int y, const float source[4]) {
        float* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
        float keep = 1.0f - source[3];
        for (int c = 0; c < 4; ++c) p[c] = source[c] + p[c] * keep;
    }
    const std::vector<float>& pixels() const { return _pixels; }
    // 8-bit straight-alpha RGBA, top row first.
    std::vector<unsigned char> toRgba8() const;
    // As a texture; bottomUp stores the last row first (how a render texture holds its picture).
    RasterTexture toTexture(bool bottomUp) const;

private:
    int _width;
    int _height;
    std::vector<float> _pixels;
};

// Calls shade(x, y, w0, w1, w2) for each pixel whose centre lies inside the triangle (pixel coordinates, y
// down), with the centre's barycentric weights. Pixels on an edge shared by two triangles are shaded once
// (top-left rule), so a quad's diagonal is never blended twice.
template <class Shade>
void forEachPixelInTriangle(const Vec2& a, const Vec2& b, const Vec2& c, int width, int height,
                            Shade&& shade) {
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0.0f || !std::isfinite(area)) return;
    // Wound so that the area is positive; swapped tells that b and c changed places.
    bool swapped = area < 0.0f;
    const Vec2* v[3] = {&a, swapped ? &c : &b, swapped ? &b : &c};
    area = std::fabs(area);
    // Edge i runs from v[i] to v[i + 1]; its function is positive inside.
    auto edge = [](const Vec2& from, const Vec2& to, float x, float y) {
        return (to.x - from.x) * (y - from.y) - (to.y - from.y) * (x - from.x);
    };
    // With y down and positive area the inside lies to the right of each edge; "top" edges run in +x along
    // a constant y, "left" edges run in -y.
    bool topLeft[3];
    for (int i = 0; i < 3; ++i) {
        const Vec2& from = *v[i];
        const Vec2& to = *v[(i + 1) % 3];
        topLeft[i] = (to.y == from.y && to.x > from.x) || to.y < from.y;
    }
    // Clamped while still floating point: a vertex far off the canvas must not overflow the conversion.
    auto column = [width](float x) { return static_cast<int>(std::clamp(x, -1.0f, float(width))); };
    auto row = [height](float y) { return static_cast<int>(std::clamp(y, -1.0f, float(height))); };
    int minX = std::max(0, column(std::floor(std::min({a.x, b.x, c.x}))));
    int maxX = std::min(width - 1, column(std::ceil(std::max({a.x, b.x, c.x}))));
    int minY = std::max(0, row(std::floor(std::min({a.y, b.y, c.y}))));
    int maxY = std::min(height - 1, row(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = minY; y <= maxY; ++y) {
        float py = y + 0.5f;
        for (int x = minX; x <= maxX; ++x) {
            float px = x + 0.5f;
            float e[3];
            bool inside = true;
            for (int i = 0; i < 3 && inside; ++i) {
                e[i] = edge(*v[i], *v[(i + 1) % 3], px, py);
                inside = e[i] > 0.0f || (e[i] == 0.0f && topLeft[i]);
            }
            if (!inside) continue;
            // e[1] lies opposite v[0], e[2] opposite v[1], e[0] opposite v[2].
            float w0 = e[1] / area, w1 = e[2] / area, w2 = e[0] / area;
            if (swapped) std::swap(w1, w2);
            shade(x, y, w0, w1, w2);
        }
    }
}

}  // namespace engine

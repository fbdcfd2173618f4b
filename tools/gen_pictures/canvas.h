#pragma once

#include <functional>
#include <vector>

// An RGBA colour, straight alpha.
struct Rgba {
    unsigned char r, g, b, a;

    // The colour with r, g, b scaled by factor (clamped), alpha kept.
    Rgba scaled(float factor) const;
    // Whether black text reads better on it than white.
    bool isLight() const;
};

// A picture being drawn: 8-bit RGBA, straight alpha, top row first, starting fully transparent. Shapes are
// given as "is this point inside" tests in unit coordinates (u from the left edge, v from the top edge, both
// 0..1) and are filled with 4 x 4 samples per pixel, so small pictures keep smooth edges.
class Canvas {
public:
    using Inside = std::function<bool(float u, float v)>;

    Canvas(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    const unsigned char* pixels() const { return _pixels.data(); }

    // Composites colour over the picture wherever inside holds, weighted by the covered share of each pixel.
    void fill(const Inside& inside, Rgba colour);
    // Composites colour over one whole pixel (labels).
    void blendPixel(int x, int y, Rgba colour, float coverage = 1.0f);

private:
    int _width;
    int _height;
    std::vector<unsigned char> _pixels;
};

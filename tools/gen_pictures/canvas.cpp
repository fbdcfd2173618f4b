/*
 * Turns "is this point inside" tests into pixels of a straight-alpha RGBA buffer. fill measures
 * how much of each pixel a shape covers and passes that share to blendPixel, which mixes the
 * colour into what is already stored, so a later call paints over an earlier one.
 */
#include "canvas.h"

#include <algorithm>

Rgba Rgba::scaled(float factor) const {
    auto channel = [factor](unsigned char c) {
        return static_cast<unsigned char>(std::clamp(c * factor, 0.0f, 255.0f));
    };
    return {channel(r), channel(g), channel(b), a};
}

bool Rgba::isLight() const {
    // The weights add up to 1, keeping the sum within 0..255: full green gives about 150 and is
    // light, full red about 76 and is not. Alpha plays no part.
    return 0.299f * r + 0.587f * g + 0.114f * b > 140.0f;
}

Canvas::Canvas(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<size_t>(width) * height * 4, 0) {}

void Canvas::fill(const Inside& inside, Rgba colour) {
    const int samples = 4;
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid inside the pixel; 8 hits of 16
                    // give a coverage of 0.5.
                    float u = (x + (sx + 0.5f) / samples) / _width;
                    float v = (y + (sy + 0.5f) / samples) / _height;
                    if (inside(u, v)) ++hits;
                }
            }
            if (hits > 0) blendPixel(x, y, colour, float(hits) / (samples * samples));
        }
    }
}

void Canvas::blendPixel(int x, int y, Rgba colour, float coverage) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    unsigned char* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    // Straight-alpha "source over destination".
    float sa = colour.a / 255.0f * coverage;
    float da = p[3] / 255.0f;
    float oa = sa + da * (1.0f - sa);
    // Nothing on either side: the division by oa below would be by zero.
    if (oa <= 0.0f) return;
    const unsigned char source[3] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c) {
        float value = (source[c] * sa + p[c] * da * (1.0f - sa)) / oa;
        p[c] = static_cast<unsigned char>(std::clamp(value + 0.5f, 0.0f, 255.0f));
    }
    p[3] = static_cast<unsigned char>(std::clamp(oa * 255.0f + 0.5f, 0.0f, 255.0f));
}

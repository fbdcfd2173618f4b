/*
 * Holds pictures as premultiplied float RGBA and converts them to and from 8-bit straight alpha.
 * Bytes enter through fromRgba8, sample reads them with bilinear filtering, and a RasterCanvas
 * that has been cleared and blended into leaves as bytes or as a texture for more sampling. Colour
 * is multiplied by alpha on entry and divided by it only in toRgba8, so the filtering and blending
 * in between need no alpha correction.
 */
#include "engine/render/raster_canvas.h"

namespace engine {

RasterTexture RasterTexture::fromRgba8(int width, int height, const unsigned char* rgba) {
    RasterTexture texture;
    texture.width = width;
    texture.height = height;
    size_t count = static_cast<size_t>(width) * height;
    texture.pixels.resize(count * 4);
    for (size_t i = 0; i < count; ++i) {
        // A byte pixel of 255, 0, 0, 128 becomes about 0.5, 0, 0, 0.5, so fully transparent texels
        // carry no colour into a bilinear mix.
        float alpha = rgba[i * 4 + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) texture.pixels[i * 4 + c] = rgba[i * 4 + c] / 255.0f * alpha;
        texture.pixels[i * 4 + 3] = alpha;
    }
    return texture;
}

void RasterTexture::sample(float x, float y, const Rect& area, float out[4]) const {
    for (int c = 0; c < 4; ++c) out[c] = 0.0f;
    if (width <= 0 || height <= 0) return;
    // Clamp to the centres of the area's edge texels, so neighbours in an atlas never bleed in.
    float minX = std::max(0.0f, area.getMinX()) + 0.5f, maxX = std::min(float(width), area.getMaxX()) - 0.5f;
    float minY = std::max(0.0f, area.getMinY()) + 0.5f, maxY = std::min(float(height), area.getMaxY()) - 0.5f;
    // An area narrower than one texel makes maxX smaller than minX, which std::clamp does not
    // allow; x then stays at minX.
    x = maxX < minX ? minX : std::clamp(x, minX, maxX);
    y = maxY < minY ? minY : std::clamp(y, minY, maxY);
    float fx = x - 0.5f, fy = y - 0.5f;
    int x0 = std::clamp(static_cast<int>(std::floor(fx)), 0, width - 1);
    int y0 = std::clamp(static_cast<int>(std::floor(fy)), 0, height - 1);
    // At the last column or row the neighbour is the texel itself, so the reads stay inside
    // pixels.
    int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    float tx = std::clamp(fx - x0, 0.0f, 1.0f), ty = std::clamp(fy - y0, 0.0f, 1.0f);
    const float* p00 = &pixels[(static_cast<size_t>(y0) * width + x0) * 4];
    const float* p10 = &pixels[(static_cast<size_t>(y0) * width + x1) * 4];
    const float* p01 = &pixels[(static_cast<size_t>(y1) * width + x0) * 4];
    const float* p11 = &pixels[(static_cast<size_t>(y1) * width + x1) * 4];
    for (int c = 0; c < 4; ++c) {
        float top = p00[c] + (p10[c] - p00[c]) * tx;
        float bottom = p01[c] + (p11[c] - p01[c]) * tx;
        out[c] = top + (bottom - top) * ty;
    }
}

RasterCanvas::RasterCanvas(int width, int height)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(static_cast<size_t>(_width) * _height * 4, 0.0f) {}

void RasterCanvas::clear(const Color4F& colour) {
    float value[4] = {colour.r * colour.a, colour.g * colour.a, colour.b * colour.a, colour.a};
    for (size_t i = 0; i < _pixels.size(); ++i) _pixels[i] = value[i % 4];
}

std::vector<unsigned char> RasterCanvas::toRgba8() const {
    std::vector<unsigned char> out(_pixels.size());
    auto byte = [](float v) {
        return static_cast<unsigned char>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f));
    };
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        float alpha = _pixels[i + 3];
        // A channel of 0.25 with alpha 0.5 comes back as 128; at alpha 0 there is no colour to
        // recover and the bytes are 0.
        for (int c = 0; c < 3; ++c) out[i + c] = alpha > 0.0f ? byte(_pixels[i + c] / alpha) : 0;
        out[i + 3] = byte(alpha);
    }
    return out;
}

RasterTexture RasterCanvas::toTexture(bool bottomUp) const {
    RasterTexture texture;
    texture.width = _width;
    texture.height = _height;
    if (!bottomUp) {
        texture.pixels = _pixels;
        return texture;
    }
    texture.pixels.resize(_pixels.size());
    size_t row = static_cast<size_t>(_width) * 4;
    for (int y = 0; y < _height; ++y) {
        std::copy_n(&_pixels[static_cast<size_t>(_height - 1 - y) * row], row, &texture.pixels[y * row]);
    }
    return texture;
}

}  // namespace engine

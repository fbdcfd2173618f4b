#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/base/color.h"

typedef union pixman_image pixman_image_t;

namespace engine {

// A picture in the compositing format: premultiplied 8-bit ARGB, one 32-bit value a pixel (alpha in the top
// byte; pixman's fastest paths take this one), top row first, or one alpha byte per pixel for a mask. Wraps a
// pixman image over its own pixels, so the renderer composites pictures with pixman; a decoded picture is
// converted once and kept like this.
class Picture {
public:
    enum class Kind { COLOUR, ALPHA };

    // Transparent (or empty when a side is not positive).
    Picture(int width, int height, Kind kind = Kind::COLOUR);
    ~Picture();
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // From 8-bit straight-alpha RGBA rows.
    static Picture fromRgba8(int width, int height, const unsigned char* rgba);

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _image == nullptr; }
    pixman_image_t* image() const { return _image; }
    // Row y of a colour picture: premultiplied pixels as pack() makes them.
    uint32_t* pixels(int y) { return reinterpret_cast<uint32_t*>(row(y)); }
    const uint32_t* pixels(int y) const { return reinterpret_cast<const uint32_t*>(row(y)); }
    // Row y of a mask.
    unsigned char* alphas(int y) { return row(y); }
    // A premultiplied pixel.
    static uint32_t pack(unsigned r, unsigned g, unsigned b, unsigned a) {
        return a << 24 | r << 16 | g << 8 | b;
    }

    // Fills with a straight-alpha colour (a mask takes its alpha).
    void clear(const Color4F& colour);
    // 8-bit straight-alpha RGBA, top row first.
    std::vector<unsigned char> toRgba8() const;
    // A copy with the rows in the other order (how a render texture holds its picture).
    Picture flippedVertically() const;
    // A pixman image of the pixels in the rectangle (clamped into the picture), sharing them; kept with the
    // picture, for a caller to set its transform, filter and repeat (the picture's own image keeps none).
    // Null when nothing of it lies inside.
    pixman_image_t* view(int x, int y, int width, int height) const;
    // This picture with its colour multiplied by the tint (alpha kept), made once per tint.
    const Picture& tinted(const Color3B& tint) const;
    // Whether every pixel of a decoded picture is the same (a picture stretched to dim the screen is often
    // one colour: it is drawn as a fill, several times faster than a magnified picture); that pixel.
    bool uniform() const { return _uniform; }
    uint32_t firstPixel() const { return _width > 0 ? pixels(0)[0] : 0; }

private:
    void release();
    unsigned char* row(int y) { return reinterpret_cast<unsigned char*>(_pixels.data()) + y * _stride; }
    const unsigned char* row(int y) const {
        return reinterpret_cast<const unsigned char*>(_pixels.data()) + y * _stride;
    }

    int _width = 0;
    int _height = 0;
    int _stride = 0;  // bytes per row
    Kind _kind = Kind::COLOUR;
    bool _uniform = false;
    std::vector<uint32_t> _pixels;
    pixman_image_t* _image = nullptr;
    mutable std::map<std::tuple<int, int, int, int>, pixman_image_t*> _views;
    mutable std::map<uint32_t, std::unique_ptr<Picture>> _tinted;
};

}  // namespace engine

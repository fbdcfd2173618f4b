/*
 * Keeps pixels in a word buffer with pixman images laid over it, converting straight RGBA to
 * premultiplied ARGB on the way in and back on the way out. The main image and the views point
 * into that one buffer, so a change to the pixels shows in all of them. Views and tinted copies
 * are made on first request and cached in mutable maps, so const calls write to the object too.
 */
#include "engine/render/picture.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <utility>

// toRgba8 writes RGBA bytes as little-endian words (every target of the game is little-endian).
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "Picture::toRgba8 assumes a little-endian machine"
#endif

namespace engine {
namespace {

// pixman's SIMD paths for turned and scaled pictures take ARGB only: other orders are three times slower.
constexpr pixman_format_code_t kColourFormat = PIXMAN_a8r8g8b8;

// Tinted copies kept per picture; a picture shown in more tints than this starts over.
constexpr size_t kMaxTints = 16;

// Clamps to 0..1 and rounds to pixman's 16-bit channel: 0.5 gives 32768.
uint16_t channel(float value) {
    return static_cast<uint16_t>(std::clamp(value, 0.0f, 1.0f) * 65535.0f + 0.5f);
}

}  // namespace

Picture::Picture(int width, int height, Kind kind) : _kind(kind) {
    // A rejected size leaves both sides 0 and the image null, which is what empty() tests.
    if (width <= 0 || height <= 0) return;
    _width = width;
    _height = height;
    // Mask rows are padded to whole words, so a width of 5 takes 8 bytes; colour rows are whole
    // words already.
    _stride = kind == Kind::COLOUR ? width * 4 : (width + 3) / 4 * 4;
    _pixels.assign(static_cast<size_t>(_stride / 4) * height, 0u);
    _image = pixman_image_create_bits(kind == Kind::COLOUR ? kColourFormat : PIXMAN_a8, width, height,
                                      _pixels.data(), _stride);
}

Picture::~Picture() {
    release();
}

// The members start from their defaults, so the release() inside the assignment finds nothing to
// free.
Picture::Picture(Picture&& other) noexcept {
    *this = std::move(other);
}

Picture& Picture::operator=(Picture&& other) noexcept {
    if (this == &other) return *this;
    release();
    // The source is left with no size and no image, so its destructor has nothing to unref.
    _width = std::exchange(other._width, 0);
    _height = std::exchange(other._height, 0);
    _stride = std::exchange(other._stride, 0);
    _kind = other._kind;
    _uniform = other._uniform;
    _pixels = std::move(other._pixels);  // the buffer moves with its address, so the images stay valid
    _image = std::exchange(other._image, nullptr);
    _views = std::move(other._views);
    other._views.clear();
    _tinted = std::move(other._tinted);
    other._tinted.clear();
    return *this;
}

// The pixman images do not own the pixels; the vector frees those. Each view holds one reference,
// dropped here, so callers of view() must not unref what they get.
void Picture::release() {
    for (auto& entry : _views) pixman_image_unref(entry.second);
    _views.clear();
    _tinted.clear();
    if (_image) pixman_image_unref(_image);
    _image = nullptr;
}

Picture Picture::fromRgba8(int width, int height, const unsigned char* rgba) {
    Picture picture(width, height);
    // Multiplies and rounds to the nearest: 200 at alpha 128 gives 100.
    auto times = [](unsigned value, unsigned alpha) { return (value * alpha + 127) / 255; };
    // Uses the picture's own height, which is 0 for a rejected size, so rgba is not read then.
    for (int y = 0; y < picture._height; ++y) {
        const unsigned char* from = rgba + static_cast<size_t>(y) * width * 4;
        uint32_t* to = picture.pixels(y);
        for (int x = 0; x < width; ++x, from += 4) {
            unsigned alpha = from[3];
            to[x] = pack(times(from[0], alpha), times(from[1], alpha), times(from[2], alpha), alpha);
        }
    }
    // Assumed true for a picture with pixels; the first row holding a different pixel ends the
    // loop.
    picture._uniform = !picture.empty();
    for (int y = 0; y < picture._height && picture._uniform; ++y) {
        const uint32_t* row = picture.pixels(y);
        picture._uniform =
            std::all_of(row, row + width, [&](uint32_t p) { return p == picture.firstPixel(); });
    }
    return picture;
}

void Picture::clear(const Color4F& colour) {
    if (!_image) return;
    // pixman expects premultiplied fill colours, hence the products with alpha.
    pixman_color_t fill = {channel(colour.r * colour.a), channel(colour.g * colour.a),
                           channel(colour.b * colour.a), channel(colour.a)};
    pixman_rectangle16_t all = {0, 0, static_cast<uint16_t>(std::min(_width, 65535)),
                                static_cast<uint16_t>(std::min(_height, 65535))};
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, _image, &fill, 1, &all);
}

std::vector<unsigned char> Picture::toRgba8() const {
    std::vector<unsigned char> out(static_cast<size_t>(_width) * _height * 4);
    for (int y = 0; y < _height; ++y) {
        unsigned char* to = &out[static_cast<size_t>(y) * _width * 4];
        if (_kind == Kind::ALPHA) {
            // A mask comes out as black with its coverage as alpha; the colour bytes keep the
            // vector's zeros.
            for (int x = 0; x < _width; ++x) to[x * 4 + 3] = row(y)[x];
            continue;
        }
        const uint32_t* from = pixels(y);
        // Opaque and empty pixels are the same straight: red and blue only change places (RGBA bytes are one
        // little-endian word 0xAABBGGRR). The others are divided by their alpha.
        bool partial = false;
        for (int x = 0; x < _width; ++x) {
            uint32_t p = from[x];
            // For example 0x80402010 becomes 0x80102040, stored as the bytes 40 20 10 80.
            uint32_t word = (p & 0xff00ff00u) | (p >> 16 & 0xffu) | (p & 0xffu) << 16;
            std::memcpy(to + x * 4, &word, 4);
            // One unsigned comparison finds alphas 1 to 254: 0 wraps round to the largest value
            // and 255 gives 254, so neither is below 254.
            partial |= (p >> 24) - 1u < 254u;
        }
        for (int x = 0; partial && x < _width; ++x) {
            unsigned alpha = from[x] >> 24;
            if (alpha == 255 || alpha == 0) continue;
            for (int c = 0; c < 3; ++c) {
                unsigned v = to[x * 4 + c];
                // Undoes the premultiplying with rounding: 100 at alpha 128 gives 199. The cap
                // holds a colour larger than its alpha at 255.
                to[x * 4 + c] = static_cast<unsigned char>(std::min(255u, (v * 255u + alpha / 2) / alpha));
            }
        }
    }
    return out;
}

Picture Picture::flippedVertically() const {
    Picture flipped(_width, _height, _kind);
    // Both pictures have the same width and kind, hence the same stride, so whole rows can be
    // copied.
    for (int y = 0; y < _height; ++y) std::memcpy(flipped.row(y), row(_height - 1 - y), _stride);
    return flipped;
}

pixman_image_t* Picture::view(int x, int y, int width, int height) const {
    int left = std::max(x, 0), top = std::max(y, 0);
    int right = std::min(x + width, _width), bottom = std::min(y + height, _height);
    if (!_image || right <= left || bottom <= top) return nullptr;
    // The key is the clamped rectangle, so requests that differ only outside the picture share one
    // image. A transform, filter or repeat set on it is still there for the next caller, who must
    // set their own.
    auto key = std::make_tuple(left, top, right, bottom);
    auto found = _views.find(key);
    if (found != _views.end()) return found->second;
    int bytes = _kind == Kind::COLOUR ? 4 : 1;
    auto* start = reinterpret_cast<uint32_t*>(const_cast<unsigned char*>(row(top)) + left * bytes);
    // The view takes the whole picture's stride, which steps from one of its rows to the next.
    pixman_image_t* image =
        pixman_image_create_bits(pixman_image_get_format(_image), right - left, bottom - top, start, _stride);
    _views.emplace(key, image);
    return image;
}

const Picture& Picture::tinted(const Color3B& tint) const {
    uint32_t key = uint32_t(tint.r) << 16 | uint32_t(tint.g) << 8 | tint.b;
    auto found = _tinted.find(key);
    if (found != _tinted.end()) return *found->second;
    // The seventeenth tint empties the cache first, which ends the life of every copy returned
    // before; a caller must not keep the reference across calls with other tints.
    if (_tinted.size() >= kMaxTints) _tinted.clear();
    auto copy = std::make_unique<Picture>(_width, _height, _kind);
    if (_image) {
        // A component-alpha mask multiplies each channel by its own share; its alpha of one keeps alpha.
        pixman_color_t shares = {channel(tint.r / 255.0f), channel(tint.g / 255.0f), channel(tint.b / 255.0f),
                                 0xffff};
        pixman_image_t* mask = pixman_image_create_solid_fill(&shares);
        pixman_image_set_component_alpha(mask, 1);
        pixman_image_composite32(PIXMAN_OP_SRC, _image, mask, copy->_image, 0, 0, 0, 0, 0, 0, _width,
                                 _height);
        pixman_image_unref(mask);
    }
    return *_tinted.emplace(key, std::move(copy)).first->second;
}

}  // namespace engine

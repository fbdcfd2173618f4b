/*
 * Turns a social id into a small PNG face. The id's hash supplies a background and a face colour,
 * shape tests choose one of three colours for each pixel, and the finished RGBA buffer goes to the
 * PNG encoder. No state is kept between calls.
 */
#include "head_picture.h"

#include <cstdint>

#include "engine/render/png_writer.h"

namespace {

struct sColour {
    unsigned char r, g, b;
};

// FNV-1a: a stable spread of the id's bytes.
uint32_t Hash(const std::string& text) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

// Folds one byte of bits per channel into floor..255. With floor 150 the span is 106, so a byte of
// 200 gives 150 + 94 = 244. The floor must stay below 256, or the modulo divides by zero.
sColour FromBits(uint32_t bits, int floor) {
    const int span = 256 - floor;
    return {static_cast<unsigned char>(floor + (bits & 0xff) % span),
            static_cast<unsigned char>(floor + ((bits >> 8) & 0xff) % span),
            static_cast<unsigned char>(floor + ((bits >> 16) & 0xff) % span)};
}

bool Inside(int x, int y, int cx, int cy, int radius) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// The colour of one pixel: background, face, two eyes and a mouth.
sColour Pixel(int x, int y, const sColour& back, const sColour& face) {
    constexpr sColour kDark = {40, 30, 30};
    constexpr int kMid = HeadPicture::kSize / 2;
    // Eyes and mouth lie inside the face disc, so they must be tested before it or the face colour
    // would cover them.
    if (Inside(x, y, kMid - 15, kMid - 8, 6) || Inside(x, y, kMid + 15, kMid - 8, 6)) return kDark;
    if (y > kMid + 12 && y < kMid + 18 && x > kMid - 16 && x < kMid + 16) return kDark;
    if (Inside(x, y, kMid, kMid, 38)) return face;
    return back;
}

}  // namespace

std::vector<unsigned char> HeadPicture::Png(const std::string& socialId) {
    const uint32_t hash = Hash(socialId);
    const sColour back = FromBits(hash, 40);
    // The multiply wraps at 32 bits and remixes the hash, so the face does not reuse the
    // background's bits. Floor 150 keeps the dark features readable on it.
    const sColour face = FromBits(hash * 2654435761u, 150);
    std::vector<unsigned char> rgba(static_cast<size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const sColour c = Pixel(x, y, back, face);
            unsigned char* p = &rgba[(static_cast<size_t>(y) * kSize + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
    return engine::encodePng(kSize, kSize, rgba.data());
}

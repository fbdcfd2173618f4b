/*
 * Turns UTF-8 text into a premultiplied picture in two passes over the glyphs. The first pass
 * splits the text at newlines and adds up advances to size the picture; the second draws each
 * glyph into a float coverage buffer. The outline is that coverage widened by the outline radius,
 * and both are coloured and mixed at the end. Opened faces stay cached for the life of the
 * rasterizer, and each render sets the pixel size on the shared face before using it.
 */
#include "engine/render/text_rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/log.h"

namespace engine {
namespace {

// Code points of UTF-8 text; a malformed byte stands for itself.
std::vector<uint32_t> codePoints(const std::string& text) {
    std::vector<uint32_t> points;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow. For C3 A9, extra is 1, the mask
        // 0x1F leaves 3, and (3 << 6) | 0x29 gives 0xE9.
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // A sequence cut off by the end of the text falls back to single bytes, so the loop below
        // never reads past it.
        if (lead >= 0xF8 || i + extra >= text.size()) extra = 0;
        uint32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(point);
        i += 1 + extra;
    }
    return points;
}

struct Line {
    std::vector<uint32_t> points;
    int width = 0;
};

// Alpha coverage of the glyphs, one float per pixel.
struct Coverage {
    int width;
    int height;
    std::vector<float> alpha;

    Coverage(int w, int h) : width(w), height(h), alpha(static_cast<size_t>(w) * h, 0.0f) {}
    float& at(int x, int y) { return alpha[static_cast<size_t>(y) * width + x]; }
    float get(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
};

// Every pixel takes the highest coverage within the radius.
Coverage grown(const Coverage& source, float radius) {
    // Written to a separate buffer, since pixels already grown would otherwise spread again.
    Coverage result(source.width, source.height);
    int reach = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            float best = 0.0f;
            for (int dy = -reach; dy <= reach && best < 1.0f; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) continue;
                    // The extra half rounds the disc: radius 1 allows squared distances up to 1.5,
                    // so the four direct neighbours count and the diagonals, at 2, do not.
                    if (dx * dx + dy * dy > radius * radius + 0.5f) continue;
                    best = std::max(best, source.get(sx, sy));
                }
            }
            result.at(x, y) = best;
        }
    }
    return result;
}

unsigned char byte(float share) {
    return static_cast<unsigned char>(std::clamp(share, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

TextRasterizer::TextRasterizer() {
    if (FT_Init_FreeType(&_library) != 0) {
        log("TextRasterizer: FreeType did not start");
        _library = nullptr;
    }
}

TextRasterizer::~TextRasterizer() {
    // Faces go before the library, because FT_Done_FreeType also destroys the faces it still owns.
    // Null entries are fonts that failed to open.
    for (auto& entry : _faces) {
        if (entry.second) FT_Done_Face(entry.second);
    }
    if (_library) FT_Done_FreeType(_library);
}

FT_Face TextRasterizer::face(const std::string& fontFile) {
    auto found = _faces.find(fontFile);
    if (found != _faces.end()) return found->second;
    FT_Face opened = nullptr;
    if (!_library || FT_New_Face(_library, fontFile.c_str(), 0, &opened) != 0) {
        log("TextRasterizer: cannot open font %s", fontFile.c_str());
        opened = nullptr;
    }
    // Failures are stored as null too, so a bad path is tried and logged only once.
    _faces[fontFile] = opened;
    return opened;
}

bool TextRasterizer::render(const std::string& text, const std::string& fontFile, float pixelSize,
                            float outlinePixels, const Color4B& textColor, const Color4B& outlineColor,
                            TextAlignment alignment, Picture& out) {
    FT_Face font = face(fontFile);
    int size = static_cast<int>(std::lround(pixelSize));
    if (!font || size < 1 || FT_Set_Pixel_Sizes(font, 0, static_cast<FT_UInt>(size)) != 0) return false;

    // Starting with one line gives empty text a picture one line high.
    std::vector<Line> lines(1);
    for (uint32_t point : codePoints(text)) {
        if (point == '\n') {
            lines.emplace_back();
            continue;
        }
        lines.back().points.push_back(point);
        // Advances are in 1/64 pixel, cut to whole pixels here exactly as penX is below; the two
        // must agree or alignment drifts.
        if (FT_Load_Char(font, point, FT_LOAD_DEFAULT) == 0)
            lines.back().width += font->glyph->advance.x >> 6;
    }
    int margin = static_cast<int>(std::ceil(outlinePixels));
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    // One spare column on each side: a widest line of 10, margin 2 and two lines at size 20 give
    // 16 x 44.
    Coverage glyphs(widest + 2 * margin + 2, static_cast<int>(lines.size()) * size + 2 * margin);
    // Lines are one size apart; the baseline splits the size as the face's ascender and descender do.
    float ascender = static_cast<float>(font->size->metrics.ascender >> 6);
    float descender = static_cast<float>(-(font->size->metrics.descender >> 6));
    // With size 16, ascender 15 and descender 5, the baseline lies 12 pixels down. The fallback
    // avoids dividing by zero.
    float baseline = ascender + descender > 0 ? size * ascender / (ascender + descender) : size * 0.8f;
    static const float kShare[] = {0.0f, 0.5f, 1.0f};
    for (size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        // A share of 0.5 with widest 100 and a line of 60 indents by 20.
        int penX = margin + 1 + static_cast<int>(kShare[static_cast<int>(alignment)] * (widest - line.width));
        int penY = margin + static_cast<int>(row) * size + static_cast<int>(std::lround(baseline));
        for (uint32_t point : line.points) {
            if (FT_Load_Char(font, point, FT_LOAD_RENDER) != 0) continue;
            const FT_Bitmap& bitmap = font->glyph->bitmap;
            for (unsigned by = 0; by < bitmap.rows; ++by) {
                for (unsigned bx = 0; bx < bitmap.width; ++bx) {
                    int x = penX + font->glyph->bitmap_left + static_cast<int>(bx);
                    int y = penY - font->glyph->bitmap_top + static_cast<int>(by);
                    // Glyphs may reach beyond their advance or line height; what falls outside the
                    // buffer is cut.
                    if (x < 0 || y < 0 || x >= glyphs.width || y >= glyphs.height) continue;
                    float value = bitmap.buffer[by * bitmap.pitch + bx] / 255.0f;
                    // The maximum keeps a glyph's empty corners from erasing an overlapping
                    // neighbour.
                    glyphs.at(x, y) = std::max(glyphs.at(x, y), value);
                }
            }
            penX += font->glyph->advance.x >> 6;
        }
    }

    Coverage outline =
        outlinePixels > 0.0f ? grown(glyphs, outlinePixels) : Coverage(glyphs.width, glyphs.height);
    out = Picture(glyphs.width, glyphs.height);
    const float ink[4] = {textColor.r / 255.0f, textColor.g / 255.0f, textColor.b / 255.0f,
                          textColor.a / 255.0f};
    const float edge[4] = {outlineColor.r / 255.0f, outlineColor.g / 255.0f, outlineColor.b / 255.0f,
                           outlineColor.a / 255.0f};
    for (int y = 0; y < glyphs.height; ++y) {
        uint32_t* pixels = out.pixels(y);
        for (int x = 0; x < glyphs.width; ++x) {
            float top = glyphs.get(x, y) * ink[3];
            // The outline fills only what the glyph leaves open: glyph 0.5 over outline 1, both
            // opaque, gives 0.5 each and full alpha.
            float under = outline.get(x, y) * edge[3] * (1.0f - top);
            auto mixed = [&](int c) { return byte(ink[c] * top + edge[c] * under); };
            pixels[x] = Picture::pack(mixed(0), mixed(1), mixed(2), byte(top + under));
        }
    }
    return true;
}

}  // namespace engine

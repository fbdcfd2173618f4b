#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/color.h"
#include "engine/render/picture.h"
#include "engine/scene/draw_command.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace engine {

// Draws text with FreeType into a small picture: lines one font size apart, each aligned in the block, the
// outline grown around the glyphs in its colour beneath them. Faces are opened once per font file.
class TextRasterizer {
public:
    TextRasterizer();
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // The text at pixelSize pixels per line with an outline of outlinePixels, as a picture
    // whose width is the widest line plus the outline on both sides; false when the font cannot be opened.
    bool render(const std::string& text, const std::string& fontFile, float pixelSize, float outlinePixels,
                const Color4B& textColor, const Color4B& outlineColor, TextAlignment alignment, Picture& out);

private:
    FT_Face face(const std::string& fontFile);

    FT_Library _library = nullptr;
    std::unordered_map<std::string, FT_Face> _faces;
};

}  // namespace engine

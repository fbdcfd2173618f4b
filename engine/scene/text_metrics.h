#pragma once

#include <string>

#include "engine/base/geometry.h"

namespace engine {

// The size of a text without glyphs: code points below U+1100 advance half the font size, the others the full
// size; the widest line gives the width, lines times size the height; an outline adds twice its size to both.
// Kept behind this one function so a renderer can put glyph metrics in its place.
class TextMetrics {
public:
    static Size measure(const std::string& text, const std::string& font, float size,
                        float outlineSize = 0.0f);
};

}  // namespace engine

#pragma once

#include <string>

#include "canvas.h"

// A 5 x 7 pixel font of digits, capital letters (small ones are drawn as capitals) and a few signs, for the
// short labels that tell placeholder pictures apart.
class TinyFont {
public:
    static const int kGlyphWidth = 5;
    static const int kGlyphHeight = 7;

    // Draws text centred on the canvas at the largest whole scale that fits (at most a third of the height);
    // nothing when even scale 1 does not fit.
    static void drawCentred(Canvas& canvas, const std::string& text, Rgba colour);

private:
    // The glyph's rows, '#' for a lit pixel; null for characters the font lacks (drawn as blanks).
    static const char* const* glyph(char c);
};

/*
 * Draws short labels as blocks of pixels from a built-in table of glyph patterns. A label is first
 * measured in font pixels, then given one whole-number scale that fits the canvas, and then each
 * lit cell of a glyph is blended as a square of that scale. Characters are looked up one at a time
 * without regard to case, and one that has no glyph still takes up its cell. Nothing is kept
 * between calls.
 */
#include "tiny_font.h"

#include <algorithm>
#include <cctype>

namespace {

struct Glyph {
    char character;
    // A full set of rows, each kGlyphWidth characters long, is required: drawCentred indexes them
    // without checking for a null or a short string.
    const char* rows[TinyFont::kGlyphHeight];
};

// Letters are listed as capitals only, because glyph raises its argument before comparing and
// would not find an entry for a small letter.
const Glyph kGlyphs[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"###  ", "#  # ", "#   #", "#   #", "#   #", "#  # ", "###  "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {'%', {"##   ", "##  #", "   # ", "  #  ", " #   ", "#  ##", "   ##"}},
    {'/', {"     ", "    #", "   # ", "  #  ", " #   ", "#    ", "     "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'_', {"     ", "     ", "     ", "     ", "     ", "     ", "#####"}},
};

}  // namespace

const char* const* TinyFont::glyph(char c) {
    // std::toupper is undefined for negative values other than EOF, and a plain char outside ASCII
    // may be negative, hence the cast to unsigned char.
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs) {
        if (g.character == upper) return g.rows;
    }
    return nullptr;
}

void TinyFont::drawCentred(Canvas& canvas, const std::string& text, Rgba colour) {
    if (text.empty()) return;
    // Glyphs are one blank column apart.
    const int cellWidth = kGlyphWidth + 1;
    // The last glyph needs no gap after it: "AB" is 2 * 6 - 1 = 11 font pixels wide. The size
    // counts bytes, so a multi-byte character takes several cells.
    const int textWidth = static_cast<int>(text.size()) * cellWidth - 1;
    // Taking 2 off each dimension leaves at least one clear pixel on every side. "AB" on a 64 x 64
    // canvas gives min(62 / 11, 62 / 7) = 5.
    int scale = std::min((canvas.width() - 2) / textWidth, (canvas.height() - 2) / kGlyphHeight);
    // The height cap then lowers that 5 to 64 / 21 = 3. The max stops the cap from reaching 0 on a
    // canvas less than 21 pixels high, which would leave it without a label.
    scale = std::min(scale, std::max(1, canvas.height() / (3 * kGlyphHeight)));
    if (scale < 1) return;
    int left = (canvas.width() - textWidth * scale) / 2;
    int top = (canvas.height() - kGlyphHeight * scale) / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* const* rows = glyph(text[i]);
        // Skipping leaves a gap of full width, since positions come from i. A space relies on
        // this, as the table has no entry for it.
        if (!rows) continue;
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int column = 0; column < kGlyphWidth; ++column) {
                if (rows[row][column] != '#') continue;
                int x0 = left + (static_cast<int>(i) * cellWidth + column) * scale;
                int y0 = top + row * scale;
                for (int y = y0; y < y0 + scale; ++y) {
                    for (int x = x0; x < x0 + scale; ++x) canvas.blendPixel(x, y, colour);
                }
            }
        }
    }
}

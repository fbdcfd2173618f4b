/*
 * Estimates the size of a text from its characters and the font size alone, without reading any
 * font.
 */
#include "engine/scene/text_metrics.h"

#include <algorithm>

namespace engine {
namespace {

// Decodes one UTF-8 code point at text[i] and advances i; a broken byte counts as one code point.
unsigned nextCodePoint(const std::string& text, size_t& i) {
    auto byte = static_cast<unsigned char>(text[i++]);
    if (byte < 0x80) return byte;
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    // The lead byte's payload shrinks as the sequence grows: for E4 BD A0, extra is 2, the mask
    // 0x0F leaves 4, and the next two bytes bring the code to 0x4F60.
    unsigned code = byte & (0x3F >> extra);
    for (int k = 0; k < extra && i < text.size(); ++k) {
        auto next = static_cast<unsigned char>(text[i]);
        // The byte is not consumed, so it starts the next code point.
        if ((next & 0xC0) != 0x80) break;
        code = (code << 6) | (next & 0x3F);
        ++i;
    }
    return code;
}

}  // namespace

Size TextMetrics::measure(const std::string& text, const std::string&, float size, float outlineSize) {
    float widest = 0.0f;
    float line = 0.0f;
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        unsigned code = nextCodePoint(text, i);
        if (code == '\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            ++lines;
            continue;
        }
        // Code points below 0x1100 count as half the size, others as the full size. At size 20,
        // "abc" is 30 wide.
        line += code < 0x1100 ? 0.5f * size : size;
    }
    // The last line has no newline to close it. An empty text is zero wide but still one line
    // high, before the outline is added on both sides.
    widest = std::max(widest, line);
    float outline = 2.0f * std::max(outlineSize, 0.0f);
    return Size(widest + outline, static_cast<float>(lines) * size + outline);
}

}  // namespace engine

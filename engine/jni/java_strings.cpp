/*
 * Converts between UTF-16, standard UTF-8 and the modified UTF-8 of JNI, where zero takes two
 * bytes and each surrogate is encoded on its own. One decoder serves both UTF-8 forms: it lets
 * encoded surrogates through, and they meet again as a pair in the UTF-16 text. Malformed
 * sequences become U+FFFD and decoding goes on.
 */
#include "engine/jni/java_strings.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

void appendCodePoint(std::u16string& out, char32_t point) {
    if (point >= 0x10000) {
        // U+1F600 less 0x10000 is 0xF600: the upper bits, 0x3D, give D83D and the lower ten,
        // 0x200, give DE00.
        point -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(point));
    }
}

// One UTF-8 sequence of 1 to 4 bytes at `at`; advances `at`. Encoded surrogates come out as they are.
char32_t decodeSequence(const std::string& bytes, size_t& at) {
    auto lead = static_cast<unsigned char>(bytes[at]);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || at + length > bytes.size()) {
        // A stray or cut-off lead uses up one byte, so the caller's loop still advances.
        ++at;
        return kReplacement;
    }
    // The mask keeps the lead's payload bits: 0x7F >> 2 is 0x1F for two bytes, 0x7F >> 3 is 0x0F
    // for three.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(bytes[at + i]);
        if (!isContinuation(next)) {
            // Steps over the bytes accepted so far but not the offending one, which is decoded
            // next as a possible lead.
            at += i;
            return kReplacement;
        }
        point = (point << 6) | (next & 0x3F);
    }
    at += length;
    return point;
}

void appendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (point >> 6)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::u16string utf16FromJavaUtf8(const std::string& bytes) {
    std::u16string out;
    for (size_t at = 0; at < bytes.size();) {
        char32_t point = decodeSequence(bytes, at);
        // Four bytes can encode values up to 0x1FFFFF, more than a surrogate pair can hold.
        appendCodePoint(out, point > 0x10FFFF ? kReplacement : point);
    }
    return out;
}

std::string utf8FromUtf16(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        // The bounds check comes before the look at the next unit, so a high surrogate at the end
        // counts as unpaired.
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::string modifiedUtf8FromUtf16(const std::u16string& text) {
    std::string out;
    for (char16_t unit : text) {
        if (unit == 0) {
            out += "\xC0\x80";
        } else {
            // Surrogates are not joined here; each is written as its own three bytes.
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace engine

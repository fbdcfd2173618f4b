/*
 * Turns bytes into Base64 text and back by way of 24-bit groups: three bytes on one side, four
 * characters of six bits on the other. decode builds its result aside and swaps it in at the end,
 * so refused input leaves bytes unchanged and both arguments may be the same string.
 */
#include "engine/storage/base64.h"

#include <array>

namespace engine {
namespace Base64 {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Six-bit value of every byte, -1 for bytes outside the alphabet.
std::array<int, 256> reverseTable() {
    std::array<int, 256> table;
    table.fill(-1);
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::string encode(const std::string& bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t count = bytes.size() - i < 3 ? bytes.size() - i : 3;
        unsigned int group = static_cast<unsigned char>(bytes[i]) << 16;
        if (count > 1) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (count > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        // Missing bytes become padding: the single byte "M" (0x4D) gives "TQ==".
        text += count > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        text += count > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}

bool decode(const std::string& text, std::string& bytes) {
    static const std::array<int, 256> s_table = reverseTable();
    std::string compact;
    for (char c : text) {
        if (!isSpace(c)) compact += c;
    }
    // Empty text passes and decodes to no bytes.
    if (compact.size() % 4 != 0) return false;
    std::string result;
    result.reserve(compact.size() / 4 * 3);
    for (size_t i = 0; i < compact.size(); i += 4) {
        bool last = i + 4 == compact.size();
        int padding = 0;
        unsigned int group = 0;
        for (size_t j = 0; j < 4; ++j) {
            char c = compact[i + j];
            int value = s_table[static_cast<unsigned char>(c)];
            // Padding counts only as the third or fourth character of the last group. The next
            // branch refuses it elsewhere, and also a character after it, as in "TQ=A".
            if (c == '=' && last && j >= 2) {
                ++padding;
                value = 0;
            } else if (value < 0 || padding > 0) {
                return false;
            }
            group = (group << 6) | static_cast<unsigned int>(value);
        }
        result += static_cast<char>((group >> 16) & 0xFF);
        // Each padding character drops one byte: "TQ==" gives the group 0x4D0000, of which only
        // 0x4D is kept.
        if (padding < 2) result += static_cast<char>((group >> 8) & 0xFF);
        if (padding < 1) result += static_cast<char>(group & 0xFF);
    }
    bytes.swap(result);
    return true;
}

}  // namespace Base64
}  // namespace engine

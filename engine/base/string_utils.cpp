/*
 * Turns printf arguments and numbers into strings and counts the code points of UTF-8 text. The
 * variadic format only opens and closes the argument list around formatList, which measures first
 * and writes second. The toString overloads all go through one template over std::to_chars, so
 * their output does not depend on the locale.
 */
#include "engine/base/string_utils.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace engine {
namespace StringUtils {

namespace {

// std::to_chars without a format gives the shortest form that reads back to the same value.
template <class T>
std::string shortest(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string formatList(const char* format, va_list args) {
    va_list copy;
    // Measuring uses up a va_list, so it works on a copy and args stays fresh for the writing
    // pass.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return std::string();
    // One byte more for the terminator: "abc" measures 3 and needs 4.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

std::string format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatList(format, args);
    va_end(args);
    return text;
}

std::string toString(int value) {
    return shortest(value);
}
std::string toString(unsigned int value) {
    return shortest(value);
}
std::string toString(long value) {
    return shortest(value);
}
std::string toString(unsigned long value) {
    return shortest(value);
}
std::string toString(long long value) {
    return shortest(value);
}
std::string toString(unsigned long long value) {
    return shortest(value);
}
std::string toString(float value) {
    return shortest(value);
}
std::string toString(double value) {
    return shortest(value);
}

size_t utf8Length(const std::string& text) {
    size_t count = 0;
    for (unsigned char byte : text) {
        // Skips continuation bytes (10xxxxxx): the pair C3 A9 counts once, for C3.
        if ((byte & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace StringUtils
}  // namespace engine

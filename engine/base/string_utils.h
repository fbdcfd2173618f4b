#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace engine {

// Text helpers shared by the engine and the game.
namespace StringUtils {

// printf-style formatting into a string of any length.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatList(const char* format, va_list args);

std::string toString(int value);
std::string toString(unsigned int value);
std::string toString(long value);
std::string toString(unsigned long value);
std::string toString(long long value);
std::string toString(unsigned long long value);
// The shortest text that reads back (strtof or strtod) to exactly this value: 1.5 -> "1.5", 0.1f -> "0.1".
std::string toString(float value);
std::string toString(double value);

// Number of code points in UTF-8 text.
size_t utf8Length(const std::string& text);

}  // namespace StringUtils

}  // namespace engine

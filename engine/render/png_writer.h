#pragma once

#include <string>
#include <vector>

namespace engine {

// Encodes 8-bit RGBA pixels (straight alpha, top row first) as PNG bytes; empty when the size is not positive
// or libpng fails.
std::vector<unsigned char> encodePng(int width, int height, const unsigned char* rgba);

// Writes the PNG to a file, creating its folders; false (with a log line) when it cannot be written.
bool writePng(const std::string& path, int width, int height, const unsigned char* rgba);

}  // namespace engine

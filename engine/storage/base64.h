#pragma once

#include <string>

namespace engine {

// Standard Base64 with padding, for binary entries of the settings file.
namespace Base64 {

std::string encode(const std::string& bytes);
// False when text is not Base64 (ASCII whitespace is skipped).
bool decode(const std::string& text, std::string& bytes);

}  // namespace Base64

}  // namespace engine

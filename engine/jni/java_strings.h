#pragma once

#include <string>

namespace engine {

// Java strings cross JNI as "modified UTF-8": a zero character is two bytes (C0 80) and a character outside
// the basic plane is its two UTF-16 surrogates, three bytes each. The game works in standard UTF-8.

// UTF-16 from either form (four-byte sequences and encoded surrogates both accepted; bad bytes become
// U+FFFD).
std::u16string utf16FromJavaUtf8(const std::string& bytes);
// Standard UTF-8 (surrogate pairs joined; a lone surrogate becomes U+FFFD).
std::string utf8FromUtf16(const std::u16string& text);
// Modified UTF-8, as JNI's string functions take and give it.
std::string modifiedUtf8FromUtf16(const std::u16string& text);

}  // namespace engine

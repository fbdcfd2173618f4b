#pragma once

#include <string>

#include "engine/base/value.h"

namespace engine {

// Reads XML property lists: a <plist> holding one <dict> whose <key>s alternate with <dict>, <array>,
// <string>, <real>, <integer>, <true/> and <false/> values.
class PropertyList {
public:
    // Fills out with the top-level dict; false (out untouched) when the text is not such a document.
    static bool parse(const std::string& text, ValueMap& out);
};

}  // namespace engine

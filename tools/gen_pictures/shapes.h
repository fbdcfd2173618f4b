#pragma once

#include <string>
#include <vector>

#include "canvas.h"

// The shapes a manifest line can name, each drawn over the whole picture in the line's colour.
class Shapes {
public:
    // Draws the named shape; false when there is no shape of that name.
    static bool draw(const std::string& name, Canvas& canvas, Rgba colour);
    // Every shape name, for messages.
    static std::vector<std::string> names();
};

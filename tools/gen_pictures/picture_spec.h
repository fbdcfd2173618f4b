#pragma once

#include <string>
#include <vector>

// One picture a manifest line asks for: where it goes, its size, what is drawn and the short label on it.
struct PictureSpec {
    std::string path;
    int width = 0;
    int height = 0;
    std::string shape;
    unsigned char colour[4] = {255, 255, 255, 255};
    std::string label;
    std::string origin;  // "file:line", for messages
};

// Reads one manifest line: "path WxH shape r,g,b[,a] [label]". Blank lines and lines starting with '#' give
// false with an empty error; a malformed line gives false with the reason.
bool parsePictureLine(const std::string& line, PictureSpec& picture, std::string& error);

// Reads every line of a manifest file; false with "file:line: reason" at the first bad line.
bool readPictureManifest(const std::string& file, std::vector<PictureSpec>& pictures, std::string& error);

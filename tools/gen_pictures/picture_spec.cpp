/*
 * Turns manifest text into PictureSpec records. readPictureManifest numbers the lines and gives
 * each to parsePictureLine, which splits the fields and leaves the numbers to parseSize and
 * parseColour. Records are appended to the caller's vector, so several manifests can share one,
 * and those read before a bad line stay in it.
 */
#include "picture_spec.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

const int kMaxSide = 4096;

bool parseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    long w = std::strtol(text.c_str(), &end, 10);
    // The first number must end right at the 'x'. For "x32" nothing is converted, yet this test
    // passes with w = 0, and the range check below turns it away.
    if (end != text.c_str() + x) return false;
    long h = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0' || x + 1 == text.size()) return false;
    // Checked while still long, so a huge number cannot wrap into range in the casts.
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool parseColour(const std::string& text, unsigned char colour[4]) {
    std::stringstream parts(text);
    std::string part;
    int count = 0;
    while (std::getline(parts, part, ',')) {
        char* end = nullptr;
        long value = std::strtol(part.c_str(), &end, 10);
        // The count test comes before the store, so a fifth part cannot write past colour[3].
        if (part.empty() || *end != '\0' || value < 0 || value > 255 || count == 4) return false;
        colour[count++] = static_cast<unsigned char>(value);
    }
    if (count == 3) colour[3] = 255;
    return count == 3 || count == 4;
}

std::string trimmed(const std::string& text) {
    // '\r' counts as blank because getline leaves it on lines of a file with CRLF endings.
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

bool parsePictureLine(const std::string& line, PictureSpec& picture, std::string& error) {
    // The caller tells a skipped line from a bad one by this string, so no old reason may remain
    // in it.
    error.clear();
    std::string text = trimmed(line);
    if (text.empty() || text[0] == '#') return false;
    std::istringstream fields(text);
    std::string size, colour;
    if (!(fields >> picture.path >> size >> picture.shape >> colour)) {
        error = "expected: path WxH shape r,g,b[,a] [label]";
        return false;
    }
    // Reading path[0] is fine, as a successful >> yields at least one character. The ".." search
    // covers the whole text, so "a..b.png" is refused as well as "a/../b.png".
    if (picture.path[0] == '/' || picture.path.find("..") != std::string::npos ||
        picture.path.find('\\') != std::string::npos) {
        error = "path must be relative, with forward slashes and no '..': " + picture.path;
        return false;
    }
    if (!parseSize(size, picture.width, picture.height)) {
        error = "bad size '" + size + "' (WxH, each 1.." + std::to_string(kMaxSide) + ")";
        return false;
    }
    if (!parseColour(colour, picture.colour)) {
        error = "bad colour '" + colour + "' (r,g,b or r,g,b,a, each 0..255)";
        return false;
    }
    // The label is all that follows the colour, inner spaces included; with nothing there it
    // becomes empty.
    std::string rest;
    std::getline(fields, rest);
    picture.label = trimmed(rest);
    return true;
}

bool readPictureManifest(const std::string& file, std::vector<PictureSpec>& pictures, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before parsing, so blank and comment lines keep the reported numbers in step
        // with the file.
        ++number;
        PictureSpec picture;
        std::string reason;
        if (parsePictureLine(line, picture, reason)) {
            picture.origin = file + ":" + std::to_string(number);
            pictures.push_back(picture);
        } else if (!reason.empty()) {
            error = file + ":" + std::to_string(number) + ": " + reason;
            return false;
        }
    }
    return true;
}

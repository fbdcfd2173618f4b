#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace engine {

// A decoded picture (PNG or JPEG) as 8-bit RGBA rows, top row first.
class Image : public Ref {
public:
    static Image* create() { return engine::create<Image>(); }
    bool init() { return true; }

    // Decodes PNG or JPEG bytes; false when they are not a decodable picture or claim more than 16384 pixels
    // a side or 4096 x 4096 pixels in all.
    bool initWithImageData(const unsigned char* bytes, ssize_t size);
    // Decodes a file found through FileUtils.
    bool initWithImageFile(const std::string& path);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const unsigned char* getData() const { return _pixels.empty() ? nullptr : _pixels.data(); }
    size_t getDataLen() const { return _pixels.size(); }

    // Reads only the header (PNG IHDR or JPEG SOF) for the picture's size; false when it is neither.
    static bool readSizeFromData(const unsigned char* bytes, size_t size, int* width, int* height);
    static bool readSizeFromFile(const std::string& path, int* width, int* height);

private:
    int _width = 0;
    int _height = 0;
    std::vector<unsigned char> _pixels;
};

}  // namespace engine

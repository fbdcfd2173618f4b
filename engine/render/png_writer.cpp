#include "engine/render/png_writer.h"

#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/log.h"

namespace engine {

std::vector<unsigned char> encodePng(int width, int height, const unsigned char* rgba) {
    std::vector<unsigned char> bytes;
    if (width <= 0 || height <= 0 || !rgba) return bytes;
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The first call only measures the encoded size.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr)) return bytes;
    bytes.resize(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba, 0, nullptr)) {
        bytes.clear();
        return bytes;
    }
    bytes.resize(size);
    return bytes;
}

bool writePng(const std::string& path, int width, int height, const unsigned char* rgba) {
    std::vector<unsigned char> bytes = encodePng(width, height, rgba);
    if (bytes.empty()) {
        log("writePng: cannot encode %s (%dx%d)", path.c_str(), width, height);
        return false;
    }
    std::filesystem::path target(path);
    std::error_code error;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        log("writePng: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

/*
 * Encodes straight RGBA rows to PNG in memory with libpng and saves the result to a file. libpng
 * passes its output piece by piece to appendBytes and reports an error by jumping back to the
 * setjmp in encodePng. An empty vector means failure, which writePng logs and returns as false.
 */
#include "engine/render/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <filesystem>
#include <fstream>

#include "engine/base/log.h"

namespace engine {
namespace {

// The io pointer is the vector given to png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

// Needed although there is nothing to flush: given null, libpng would install its default, which
// treats the io pointer as a FILE.
void flushNothing(png_structp) {}

}  // namespace

// One filter for every row and a middling compression level: screenshots encode several times faster than
// with the adaptive choice of all filters, at a slightly larger size.
std::vector<unsigned char> encodePng(int width, int height, const unsigned char* rgba) {
    std::vector<unsigned char> bytes;
    if (width <= 0 || height <= 0 || !rgba) return bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Reached with png null or valid; libpng accepts both.
        png_destroy_write_struct(&png, nullptr);
        return bytes;
    }
    // Set before the first call that writes. The partial output is cleared because callers take
    // any bytes for a finished PNG.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        bytes.clear();
        return bytes;
    }
    png_set_write_fn(png, &bytes, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 4);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, const_cast<png_bytep>(rgba + static_cast<size_t>(y) * width * 4));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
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
    // The error is not checked here: if the folder is missing, the open fails and the test after
    // close reports it.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing writes out what is still buffered, so the test has to come after it to catch a late
    // failure such as a full disk.
    out.close();
    if (!out) {
        log("writePng: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

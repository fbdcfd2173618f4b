/*
 * Decodes PNG and JPEG data into RGBA pixels, four bytes each in tightly packed rows, or reads
 * just the size. The format is chosen from the leading bytes, not from a file name. A full decode
 * checks the size limits before it allocates the pixels, and a failed one leaves the image empty
 * at zero by zero. The size-only path decodes no pixels and does not apply those limits.
 */
#include "engine/platform/image.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"

namespace engine {

namespace {

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Pictures may come from outside (downloaded profile pictures): a header claiming a huge size must not make
// the decoder allocate or overrun.
const uint32_t kMaxSide = 16384;
const uint64_t kMaxPixels = 4096ull * 4096ull;

// Side and area limits both apply: 16384 x 1024 is exactly 16777216 pixels and passes, 16384 x
// 1025 does not. The product is taken in 64 bits so it cannot wrap.
bool isDecodableSize(uint32_t width, uint32_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           uint64_t(width) * height <= kMaxPixels;
}

bool isPng(const unsigned char* bytes, size_t size) {
    return size >= 8 && std::memcmp(bytes, kPngSignature, 8) == 0;
}

bool isJpeg(const unsigned char* bytes, size_t size) {
    return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

uint32_t bigEndian32(const unsigned char* bytes) {
    // Widened before the shift, since a byte of 0x80 or more shifted by 24 would not fit a signed
    // int. The bytes 00 00 01 00 give 256.
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

// The first chunk of a PNG is IHDR: length, "IHDR", width, height (big-endian).
bool readPngSize(const unsigned char* bytes, size_t size, int* width, int* height) {
    // The 8-byte signature and the 4-byte length put the type at 12, the width at 16 and the
    // height at 20, so 24 bytes are enough.
    if (size < 24 || std::memcmp(bytes + 12, "IHDR", 4) != 0) return false;
    uint32_t w = bigEndian32(bytes + 16), h = bigEndian32(bytes + 20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool decodePng(const unsigned char* bytes, size_t size, int* width, int* height,
               std::vector<unsigned char>& out) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size)) return false;
    if (!isDecodableSize(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on the format, so the format is set first. The zero stride below
    // means tightly packed rows.
    out.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return true;
}

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the decoder.
struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to the manager, which jpegErrorExit
    // casts to the whole struct.
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void jpegErrorExit(j_common_ptr info) {
    longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Replaces libjpeg's default output, which prints messages to stderr.
void jpegQuiet(j_common_ptr) {}

// With rows == nullptr only the header is read.
bool readJpeg(const unsigned char* bytes, size_t size, int* width, int* height,
              std::vector<unsigned char>* rows) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.output_message = jpegQuiet;
    // A fatal libjpeg error in a later call lands here with a non-zero value, so the jump is armed
    // before the decoder is created.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    *width = static_cast<int>(info.image_width);
    *height = static_cast<int>(info.image_height);
    if (rows && !isDecodableSize(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (rows) {
        // Has to be set between reading the header and starting the decompression. libjpeg-turbo
        // fills the alpha byte with 255.
        info.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&info);
        size_t stride = size_t(info.output_width) * 4;
        rows->assign(stride * info.output_height, 0);
        // Each read moves output_scanline on, so the row pointer is worked out anew. A width of
        // 100 gives a stride of 400, and row 3 starts at byte 1200.
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = rows->data() + stride * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool Image::initWithImageData(const unsigned char* bytes, ssize_t size) {
    _width = _height = 0;
    _pixels.clear();
    if (!bytes || size <= 0) return false;
    size_t length = static_cast<size_t>(size);
    bool ok = false;
    if (isPng(bytes, length)) {
        ok = decodePng(bytes, length, &_width, &_height, _pixels);
    } else if (isJpeg(bytes, length)) {
        ok = readJpeg(bytes, length, &_width, &_height, &_pixels);
    }
    // A decoder may fail after the size or some rows were written, so all of it is reset.
    if (!ok) {
        _width = _height = 0;
        _pixels.clear();
    }
    return ok;
}

bool Image::initWithImageFile(const std::string& path) {
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (initWithImageData(data.getBytes(), static_cast<ssize_t>(data.getSize()))) return true;
    log("Image: cannot decode %s", path.c_str());
    return false;
}

bool Image::readSizeFromData(const unsigned char* bytes, size_t size, int* width, int* height) {
    if (!bytes) return false;
    if (isPng(bytes, size)) return readPngSize(bytes, size, width, height);
    if (isJpeg(bytes, size)) return readJpeg(bytes, size, width, height, nullptr);
    return false;
}

bool Image::readSizeFromFile(const std::string& path, int* width, int* height) {
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    return readSizeFromData(data.getBytes(), data.getSize(), width, height);
}

}  // namespace engine

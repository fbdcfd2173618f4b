/*
 * Checks decoding to RGBA and the reading of sizes from PNG and JPEG data. The pictures are
 * encoded in memory with libpng and libjpeg, so the expected pixels are known and no picture files
 * are needed. Bad input must leave an Image empty, even one that is used for several attempts.
 */
#include <gtest/gtest.h>

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "engine/base/autorelease_pool.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/image.h"

using engine::Image;

namespace {

std::vector<unsigned char> encodePng(int width, int height, const std::vector<unsigned char>& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer given, libpng only works out the size needed; the second call writes the
    // bytes.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<unsigned char> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr));
    // The second call stores the number of bytes really written in `size`, so spare room is cut
    // off.
    bytes.resize(size);
    return bytes;
}

// Encodes a picture in which every colour component is 200. libjpeg needs the error manager set
// before the compressor is created, and the image size and colour space set before the defaults.
std::vector<unsigned char> encodeJpeg(int width, int height) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    // One row serves for the whole picture, as all rows are alike.
    std::vector<unsigned char> row(width * 3, 200);
    while (info.next_scanline < info.image_height) {
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Copied only after compression has finished, when libjpeg has stored the final buffer and
    // size. The buffer comes from malloc and is the caller's to free.
    std::vector<unsigned char> bytes(buffer, buffer + size);
    free(buffer);
    return bytes;
}

class ImageTest : public ::testing::Test {
protected:
    // Memory files and pooled images would otherwise outlast the test that made them.
    void TearDown() override {
        engine::FileUtils::getInstance()->clearMemoryFiles();
        engine::AutoreleasePool::getInstance()->drain();
    }
};

TEST_F(ImageTest, DecodesPngPixelsExactlyAndReadsItsHeaderSize) {
    // Some pixels have colour values above their alpha, such as the blue one with alpha 0, so
    // multiplying colours by alpha would change them and fail the comparison.
    std::vector<unsigned char> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0,  255, 0,
                                       1,   2, 3, 4,   5, 6,   7, 8,   9, 10, 11,  12};
    std::vector<unsigned char> png = encodePng(3, 2, rgba);
    Image* image = Image::create();
    ASSERT_TRUE(image->initWithImageData(png.data(), png.size()));
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(image->getHeight(), 2);
    ASSERT_EQ(image->getDataLen(), rgba.size());
    EXPECT_EQ(std::vector<unsigned char>(image->getData(), image->getData() + image->getDataLen()), rgba);

    // 16384 is the widest picture accepted; 16385 is among the failing cases below.
    std::vector<unsigned char> widest = encodePng(16384, 1, std::vector<unsigned char>(16384 * 4, 1));
    EXPECT_TRUE(image->initWithImageData(widest.data(), widest.size()));

    engine::FileUtils::getInstance()->addMemoryFile("Image/aimRay.png", engine::Data(png.data(), png.size()));
    int width = 0, height = 0;
    EXPECT_TRUE(Image::readSizeFromFile("Image/aimRay.png", &width, &height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
}

TEST_F(ImageTest, DecodesJpegToRgba) {
    std::vector<unsigned char> jpeg = encodeJpeg(5, 4);
    int width = 0, height = 0;
    EXPECT_TRUE(Image::readSizeFromData(jpeg.data(), jpeg.size(), &width, &height));
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 4);
    Image* image = Image::create();
    ASSERT_TRUE(image->initWithImageData(jpeg.data(), jpeg.size()));
    EXPECT_EQ(image->getWidth(), 5);
    // Four bytes a pixel although the JPEG has three components: 5 x 4 x 4 = 80. The fourth is an
    // alpha of 255.
    ASSERT_EQ(image->getDataLen(), 5u * 4u * 4u);
    // JPEG loses precision, hence the tolerance of 2.
    EXPECT_NEAR(image->getData()[0], 200, 2);
    EXPECT_EQ(image->getData()[3], 255);
}

TEST_F(ImageTest, BytesThatAreNoPictureFailQuietly) {
    std::vector<unsigned char> png = encodePng(2, 2, std::vector<unsigned char>(16, 9));
    std::vector<unsigned char> jpeg = encodeJpeg(4, 4);
    // The first 40 bytes of the PNG include its signature and whole header chunk (33 bytes), so it
    // has a valid size and must fail later, in the pixel data.
    const std::vector<unsigned char> cases[] = {
        {},
        {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'},
        std::vector<unsigned char>(png.begin(), png.begin() + 40),      // cut inside the data
        std::vector<unsigned char>(jpeg.begin(), jpeg.begin() + 20),    // cut inside the header
        encodePng(16385, 1, std::vector<unsigned char>(16385 * 4, 1)),  // wider than a picture may be
    };
    Image* image = Image::create();
    for (const auto& bytes : cases) {
        EXPECT_FALSE(image->initWithImageData(bytes.data(), bytes.size())) << bytes.size();
        EXPECT_EQ(image->getWidth(), 0);
        EXPECT_EQ(image->getData(), nullptr);
    }
    EXPECT_FALSE(image->initWithImageFile("Image/none.png"));
}

}  // namespace

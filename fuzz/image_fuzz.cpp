// Pictures: PNG and JPEG bytes decoded, and their size read without decoding.

#include "engine/base/autorelease_pool.h"
#include "engine/platform/image.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int width = 0, height = 0;
    engine::Image::readSizeFromData(data, size, &width, &height);
    engine::Image::create()->initWithImageData(data, static_cast<ssize_t>(size));
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}

#pragma once

// Shared set-up of the UI widget tests: a running scene to put widgets on, and pictures of known sizes.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/testing/engine_fixture.h"

namespace ui_test {

// A width x height PNG registered as an in-memory file.
inline void addPicture(const std::string& path, int width, int height) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4), 200);
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<unsigned char> bytes(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
    engine::FileUtils::getInstance()->addMemoryFile(path, engine::Data(bytes.data(), size));
}

// The node's custom property, or "<none>" without the extension-data component.
inline std::string propertyOf(const engine::Node* node) {
    auto* data = dynamic_cast<engine::ExtensionData*>(node->getComponent(engine::ExtensionData::NAME));
    return data ? data->getCustomProperty() : "<none>";
}

// Every test gets a running scene (widgets' listeners only hear touches in a running tree).
class UiTest : public engine::testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::testing::step(1);
    }
    engine::Scene* scene = nullptr;
};

}  // namespace ui_test

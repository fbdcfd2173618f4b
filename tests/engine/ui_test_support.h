#pragma once

// Shared set-up of the UI widget tests: a running scene to put widgets on, and pictures of known sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/platform/file_utils.h"
#include "engine/render/png_writer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/testing/engine_fixture.h"

namespace ui_test {

// A width x height PNG registered as an in-memory file.
inline void addPicture(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4), 200);
    std::vector<unsigned char> bytes = engine::encodePng(width, height, pixels.data());
    ASSERT_FALSE(bytes.empty());
    engine::FileUtils::getInstance()->addMemoryFile(path, engine::Data(bytes.data(), bytes.size()));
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

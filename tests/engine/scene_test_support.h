#pragma once

#include "engine/app/director.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/scene.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/test_support.h"

// A running scene stepped frame by frame (dt 1/64 s, exact in binary), with content from tests/fixtures.
class SceneTest : public engine::testing::EngineFixture {
protected:
    static constexpr float kDt = 1.0f / 64;

    void SetUp() override {
        EngineFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_TEST_FIXTURES_DIR});
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        step(1);
    }

    void step(int frames, float dt = kDt) { engine::testing::step(frames, dt); }

    engine::Scene* scene = nullptr;
};

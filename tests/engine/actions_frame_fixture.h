#pragma once

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/testing/engine_fixture.h"

// A running scene stepped in frames of a quarter second: actions run on nodes added to it.
class ActionFrames : public engine::testing::EngineFixture {
protected:
    static constexpr float kFrame = 0.25f;

    void SetUp() override {
        EngineFixture::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        frames(1);
    }

    engine::Node* addNode() {
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        return node;
    }

    void frames(int n) { engine::testing::step(n, kFrame); }

    engine::Scene* scene = nullptr;
};

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/director.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

// A running scene driven frame by frame, with the log captured: actions run on nodes added to it.
class ActionFrames : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.25f;

    void SetUp() override {
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        director()->resetForTest();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        frames(1);
    }

    void TearDown() override {
        director()->resetForTest();
        engine::setLogSink(nullptr);
    }

    static engine::Director* director() { return engine::Director::getInstance(); }

    engine::Node* addNode() {
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        return node;
    }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) director()->mainLoop(dt);
    }

    engine::Scene* scene = nullptr;
    std::vector<std::string> logLines;
};

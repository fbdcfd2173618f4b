#pragma once

#include <string>
#include <vector>

#include "../app/app_test_support.h"
#include "../net_test_support.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "effects/particle_manager.h"
#include "engine/app/director.h"
#include "engine/render/png_writer.h"
#include "engine/scene/scene.h"
#include "engine/testing/test_support.h"

// The shipped tables and effects with the player record loaded and an empty scene running, the server
// client on the fake transport: enough for the head pictures and name labels.
class HeadsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(DataCenter::GetInstance()->Create());
        ASSERT_TRUE(ParticleManager::GetInstance()->Create("Config/ParticleConfig.xml"));
        ASSERT_TRUE(SaveDataCenter::GetInstance()->Create());
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::testing::step();
    }

    // A PNG of one colour.
    static std::string Png(int width, int height, unsigned char red) {
        std::vector<unsigned char> rgba;
        for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {red, 40, 40, 255});
        std::vector<unsigned char> png = engine::encodePng(width, height, rgba.data());
        return std::string(png.begin(), png.end());
    }

    // The picture requests sent so far, by address.
    static std::vector<std::string> PictureRequests() {
        std::vector<std::string> urls;
        for (const auto& request : net_test::Fake()->requests())
            if (request.url.find("/picture?") != std::string::npos) urls.push_back(request.url);
        return urls;
    }
    // Answers picture request `index` (in the fake transport's order of all requests) and delivers it.
    static void AnswerPicture(const std::string& url, long status, const std::string& body) {
        const auto requests = net_test::Fake()->requests();
        for (size_t i = 0; i < requests.size(); ++i) {
            if (requests[i].url != url) continue;
            if (net_test::Fake()->respond(i, status, body)) break;
        }
        engine::testing::step();
    }

    engine::Scene* scene = nullptr;
};

#pragma once

#include <string>

#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "app/game_app.h"
#include "common/sound_manager.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/platform/file_utils.h"
#include "online/analytics_manager.h"
#include "online/net_manager.h"
#include "ui/localize_manager.h"
#include "ui/ui_manager.h"

// The game's own content on a phone-shaped screen, with every manager the shell sets up back at its start.
class AppTest : public GameFixture {
protected:
    engine::testing::EngineTestOptions options() const override {
        engine::testing::EngineTestOptions options;
        options.frameSize = engine::Size(720, 1280);
        options.designSize = engine::Size(480, 900);
        options.policy = engine::ResolutionPolicy::FIXED_WIDTH;
        return options;
    }

    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
        GameApp::ConnectFolders();
    }

    // The funnel events sent so far, as "key=value".
    static std::vector<std::string> FunnelEvents() {
        std::vector<std::string> events;
        for (const auto& event : NetManager::GetInstance()->GetEventsForTest()) {
            events.push_back(event.m_strKey + "=" + event.m_strValue);
        }
        return events;
    }

    GameApp m_app;
};

#pragma once

#include <string>

#include <gtest/gtest.h>

#include "app/game_app.h"
#include "common/sound_manager.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/platform/file_utils.h"
#include "engine/testing/engine_fixture.h"
#include "online/analytics_manager.h"
#include "online/net_manager.h"
#include "ui/localize_manager.h"
#include "ui/ui_manager.h"

// The game's own content on a phone-shaped screen, with every manager the shell sets up back at its start.
class AppTest : public engine::testing::EngineFixture {
protected:
    engine::testing::EngineTestOptions options() const override {
        engine::testing::EngineTestOptions options;
        options.frameSize = engine::Size(720, 1280);
        options.designSize = engine::Size(480, 900);
        options.policy = engine::ResolutionPolicy::FIXED_WIDTH;
        return options;
    }

    void SetUp() override {
        EngineFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
        ResetManagers();
        GameApp::ConnectFolders();
    }

    void TearDown() override {
        ResetManagers();
        EngineFixture::TearDown();
    }

    static void ResetManagers() {
        UIManager::GetInstance()->ResetForTest();
        SaveDataCenter::GetInstance()->ResetForTest();
        SoundManager::GetInstance()->ResetForTest();
        LocalizeManager::GetInstance()->ResetForTest();
        NetManager::GetInstance()->ClearForTest();
    }

    static void SetFile(const std::string& path, const std::string& text) {
        engine::FileUtils::getInstance()->addMemoryFile(path, text);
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

#pragma once

#include <string>

#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "../net_test_support.h"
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

    // The funnel events sent since the last mark, as "key=value".
    std::vector<std::string> FunnelEvents() const { return net_test::FunnelEvents(m_netMark); }
    void MarkRequests() { m_netMark = net_test::Mark(); }

    size_t m_netMark = 0;

    GameApp m_app;
};

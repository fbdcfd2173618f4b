#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "engine/platform/file_utils.h"
#include "online/net_manager.h"
#include "ui/localize_manager.h"

// A fresh configuration store over in-memory table files (no file on disk is found), on a reset engine with
// the log captured.
class DataTableTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        logCapture.clear();
        engine::FileUtils::getInstance()->setSearchRoots(
            {std::string(IDLE_TEST_FIXTURES_DIR) + "/data/no-such-root"});
        m_pStore = std::make_unique<DataCenter>();
    }

    // The player's own record, whose scene the per-scene lookups read.
    static sGlobalData& OwnRecord() { return *SaveDataCenter::GetInstance()->GetGlobalData(false); }

    // Reads the shipped content set, with files set by SetFile shadowing it.
    static void UseShippedContent() {
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_RESOURCES_DIR});
    }

    static std::string FixtureText(const std::string& name) {
        return engine::FileUtils::getInstance()->getStringFromFile(std::string(IDLE_TEST_FIXTURES_DIR) +
                                                                   "/data/" + name);
    }

    DataCenter& Store() { return *m_pStore; }
    const std::vector<std::string>& LogLines() const { return logCapture.lines(); }

private:
    std::unique_ptr<DataCenter> m_pStore;
};

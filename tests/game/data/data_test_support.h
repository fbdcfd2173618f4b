#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_center.h"
#include "engine/base/log.h"
#include "engine/platform/file_utils.h"

// A fresh configuration store over in-memory table files (no file on disk is found), with the engine log
// captured.
class DataTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* files = engine::FileUtils::getInstance();
        files->resetForTest();
        files->setSearchRoots({std::string(IDLE_TEST_FIXTURES_DIR) + "/data/no-such-root"});
        m_logLines.clear();
        engine::setLogSink([this](const std::string& line) { m_logLines.push_back(line); });
        m_pStore = std::make_unique<DataCenter>();
    }

    void TearDown() override {
        engine::setLogSink({});
        engine::FileUtils::getInstance()->resetForTest();
    }

    // Makes `path` read as `text`.
    static void SetFile(const std::string& path, const std::string& text) {
        engine::FileUtils::getInstance()->addMemoryFile(path, text);
    }

    // Reads the shipped content set, with files set by SetFile shadowing it.
    static void UseShippedContent() {
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_RESOURCES_DIR});
    }

    static std::string FixtureText(const std::string& name) {
        return engine::FileUtils::getInstance()->getStringFromFile(std::string(IDLE_TEST_FIXTURES_DIR) +
                                                                   "/data/" + name);
    }

    DataCenter& Store() { return *m_pStore; }
    const std::vector<std::string>& LogLines() const { return m_logLines; }

private:
    std::unique_ptr<DataCenter> m_pStore;
    std::vector<std::string> m_logLines;
};

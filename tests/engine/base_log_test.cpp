/*
 * Checks that formatted log lines reach an installed sink, with the tag put before androidLog
 * text, and no longer reach it once cleared.
 */
#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Log, LinesGoToTheSinkUntilItIsCleared) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    engine::log("%s fail", "DataCenter");
    engine::androidLog(4, "game", "%d", 7);
    engine::setLogSink(nullptr);
    engine::log("to stderr");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "DataCenter fail");
    EXPECT_EQ(lines[1], "game: 7");
}

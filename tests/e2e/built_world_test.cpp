#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "host_process.h"

namespace {

// make_save writes a world with bought bases, placed towers and hired collectors; the game plays it as
// stored: the towers stand on their bases and the collector level is kept.
TEST(BuiltWorld, TheGamePlaysTheWorldMakeSaveStored) {
    std::string root = ::testing::TempDir() + "built_world_" + std::to_string(getpid());
    ASSERT_EQ(RunCommand("rm -rf " + root + " && mkdir -p " + root), 0);
    ASSERT_EQ(RunCommand(std::string(IDLE_MAKE_SAVE) + " " + root + "/data > " + root + "/make_save.txt"), 0);

    std::string dumpPath = root + "/dump.json";
    ASSERT_EQ(RunCommand(std::string(IDLE_GAME_HOST) + " --frames 600 --seed 5 --data " + root +
                         "/data --input " + IDLE_TEST_FIXTURES_DIR + "/e2e/enter_world.txt --dump-state " +
                         dumpPath + " --log " + root + "/host_log.txt"),
              0);
    rapidjson::Document dump;
    dump.Parse(ReadFile(dumpPath).c_str());
    ASSERT_TRUE(dump.IsObject());
    EXPECT_STREQ(dump["scene"].GetString(), "GameScene");
    EXPECT_EQ(dump["record"]["m_nCollectorLevel"].GetInt(), 1);
    ASSERT_TRUE(dump["towers"].IsArray());
    EXPECT_EQ(dump["towers"].Size(), 5u);
}

}  // namespace

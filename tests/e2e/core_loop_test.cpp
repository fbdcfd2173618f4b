#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "host_process.h"

namespace {

// The state game-host dumped at the end of a run, and the settings file it left behind.
struct PlayedRun {
    int status = -1;
    rapidjson::Document dump;
    std::string settings;
};

PlayedRun Play(const std::string& root, int frames, const std::string& input) {
    std::string data = root + "/data";
    std::string dumpPath = root + "/dump.json";
    std::string command = std::string(IDLE_GAME_HOST) + " --frames " + std::to_string(frames) +
                          " --seed 3 --data " + data + " --dump-state " + dumpPath + " --log " + root +
                          "/host_log.txt";
    if (!input.empty()) command += " --input " + input;
    PlayedRun run;
    run.status = RunCommand(command);
    run.dump.Parse(ReadFile(dumpPath).c_str());
    run.settings = ReadFile(data + "/settings.xml");
    return run;
}

int64_t Money(const PlayedRun& run) {
    return run.dump["record"]["m_llMoney"].GetInt64();
}

// A first play from a fresh data folder: the logo, the comic skipped, coins dropped by taps and caught by a
// sweeping finger; the money earned is stored and is there again at the next start.
TEST(CoreLoop, MoneyEarnedInAFirstPlayIsThereAtTheNextStart) {
    std::string root = ::testing::TempDir() + "core_loop_" + std::to_string(getpid());
    ASSERT_EQ(RunCommand("rm -rf " + root + " && mkdir -p " + root), 0);
    std::string script = std::string(IDLE_TEST_FIXTURES_DIR) + "/e2e/first_play.txt";

    PlayedRun first = Play(root, 1500, script);
    ASSERT_EQ(first.status, 0);
    ASSERT_TRUE(first.dump.IsObject());
    EXPECT_STREQ(first.dump["scene"].GetString(), "GameScene");
    const auto& battle = first.dump["battle"];
    EXPECT_GT(battle["coinsDropped"].GetInt64(), 0);
    EXPECT_GT(battle["coinsCollected"].GetInt64(), 0);
    int64_t earned = Money(first);
    EXPECT_GT(earned, 0) << "caught coins are paid";
    EXPECT_EQ(first.dump["record"]["m_llRunMoneyEarned"].GetInt64(), earned);
    const auto& guide = first.dump["guide"];
    EXPECT_EQ(guide["step"].GetInt(), 200) << "the taps and catches end the tutorial's first step";
    EXPECT_STREQ(guide["panel"].GetString(), "CollectMoreAnimal");
    EXPECT_NE(first.settings.find("<bool key=\"story\">true</bool>"), std::string::npos) << first.settings;
    EXPECT_NE(first.settings.find("<data key=\"GlobalData\">"), std::string::npos);

    // A short second start: the record is loaded by the start-up chain and the logo is still showing.
    PlayedRun second = Play(root, 30, "");
    ASSERT_EQ(second.status, 0);
    ASSERT_TRUE(second.dump.IsObject());
    EXPECT_STREQ(second.dump["scene"].GetString(), "LogoScene");
    EXPECT_EQ(Money(second), earned);
}

}  // namespace

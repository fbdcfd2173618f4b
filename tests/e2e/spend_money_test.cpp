// A new player's money spent through game-host: a base bought, a tower built and upgraded, a technology
// raised, with a screenshot of each step; the dump tells what the record and the function window hold. The
// same player, lifted by make_save --reset-ready, then buys the scene line and resets the run.

#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "host_process.h"

namespace {

// Moments of tests/fixtures/e2e/spend_money.txt, each just before the next tap.
const std::vector<std::pair<const char*, const char*>> kShots = {
    {"207.5", "unlock_base"}, {"209.5", "build_tower"}, {"211.5", "new_tower_card"}, {"370.5", "upgraded"},
    {"627.5", "tech_tab"},    {"629.5", "tech_bought"}, {"632", "battle"},
};

}  // namespace

TEST(SpendMoney, ANewPlayerBuysABaseBuildsUpgradesRaisesTheBoxAndLaterResetsTheRun) {
    std::string root = ::testing::TempDir() + "spend_money_" + std::to_string(getpid());
    ASSERT_EQ(RunCommand("rm -rf " + root + " && mkdir -p " + root), 0);
    std::string command = std::string(IDLE_GAME_HOST) + " --frames 38000 --seed 1 --data " + root +
                          "/data --input " + IDLE_TEST_FIXTURES_DIR + "/e2e/spend_money.txt --dump-state " +
                          root + "/dump.json --log " + root + "/host_log.txt";
    for (const auto& [time, name] : kShots)
        command += std::string(" --screenshot ") + time + ":" + root + "/" + name + ".png";
    ASSERT_EQ(RunCommand(command + " >" + root + "/output.txt 2>&1"), 0) << "see " << root;
    for (const auto& shot : kShots)
        EXPECT_FALSE(ReadFile(root + "/" + shot.second + ".png").empty()) << shot.second;

    rapidjson::Document dump;
    dump.Parse(ReadFile(root + "/dump.json").c_str());
    ASSERT_TRUE(dump.IsObject());
    const rapidjson::Value& record = dump["record"];
    EXPECT_EQ(record["m_nBoxLevel"].GetInt(), 1);
    // Base 10, tower 50, upgrade 80 and box 250: none of it counts against the run's earnings.
    EXPECT_EQ(record["m_llMoney"].GetInt64(), record["m_llRunMoneyEarned"].GetInt64() - 390);
    bool baseFive = false;
    for (const auto& id : record["m_arrUnlockedBaseID"].GetArray()) baseFive = baseFive || id.GetInt() == 5;
    EXPECT_TRUE(baseFive);
    bool tower201 = false;
    for (const auto& id : record["m_arrUnlockedTowerID"].GetArray())
        tower201 = tower201 || id.GetInt() == 201;
    EXPECT_TRUE(tower201);
    ASSERT_EQ(dump["towers"].Size(), 1u);
    EXPECT_EQ(dump["towers"][0]["base"].GetInt(), 5);
    EXPECT_EQ(dump["towers"][0]["m_nTowerID"].GetInt(), 102);
    // Back in the battle with the HUD alone.
    ASSERT_EQ(dump["ui"]["visibleWindows"].Size(), 1u);
    EXPECT_EQ(dump["ui"]["visibleWindows"][0].GetInt(), 0);
    EXPECT_EQ(dump["ui"]["funcTab"].GetInt(), -1);

    // The same folder, lifted to a run that can be reset: the scene line bought, then the reset.
    ASSERT_EQ(RunCommand(std::string(IDLE_MAKE_SAVE) + " --reset-ready " + root + "/data >/dev/null"), 0);
    std::string reset =
        std::string(IDLE_GAME_HOST) + " --frames 3660 --seed 1 --data " + root + "/data --input " +
        IDLE_TEST_FIXTURES_DIR + "/e2e/reset_run.txt --dump-state " + root + "/reset.json" +
        " --screenshot 8:" + root + "/scene_line.png --screenshot 39:" + root + "/reset_item.png" +
        " --screenshot 41.5:" + root + "/reset_confirm.png --screenshot 60:" + root + "/fresh_run.png";
    ASSERT_EQ(RunCommand(reset + " >" + root + "/reset_output.txt 2>&1"), 0) << "see " << root;
    rapidjson::Document after;
    after.Parse(ReadFile(root + "/reset.json").c_str());
    ASSERT_TRUE(after.IsObject());
    const rapidjson::Value& fresh = after["record"];
    EXPECT_EQ(fresh["m_nResetCount"].GetInt(), 1);
    EXPECT_EQ(fresh["m_nSceneLevel"].GetInt(), 0);
    EXPECT_EQ(fresh["m_nTicket"].GetInt(), record["m_nTicket"].GetInt() + 50);
    EXPECT_NEAR(fresh["m_fMoneyBonusPer"].GetDouble(), 0.1, 1e-6);
    for (const auto& id : fresh["m_arrUnlockedBaseID"].GetArray()) EXPECT_EQ(id.GetInt(), 0);
    EXPECT_EQ(after["towers"].Size(), 0u);
    EXPECT_STREQ(after["scene"].GetString(), "GameScene");
    EXPECT_GT(after["battle"]["coinsDropped"].GetInt64(), 0);  // taps drop coins again
}

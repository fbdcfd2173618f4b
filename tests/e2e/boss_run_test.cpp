/*
 * Plays boss stages in a separate host process and judges them by the JSON state it dumps at the
 * end. A test may first write a save under root, then calls Run with an input script and a frame
 * count, and Run fills dump and states for the checks. The three tests cover a win, a fight that
 * times out and a start from the boss tab.
 */
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "host_process.h"

namespace {

// A boss stage played through game-host: stage 2 (the bubble boss) started at 8 s of game time, or the first
// stage challenged from the boss tab.
class BossRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep the folders of tests running side by side apart; whatever
        // an earlier run left under the same name is wiped.
        root = ::testing::TempDir() + "boss_run_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(RunCommand("rm -rf " + root + " && mkdir -p " + root), 0);
    }

    // The trailing space matters, because further options are appended directly to this text.
    static constexpr const char* kStageAt8s = "--boss-stage 8:2 ";

    // Runs the host over the script; the dump parsed.
    void Run(const std::string& script, int frames, const std::string& extra) {
        const std::string dumpPath = root + "/dump.json";
        ASSERT_EQ(RunCommand(std::string(IDLE_GAME_HOST) + " --frames " + std::to_string(frames) +
                             " --seed 3 --input " + IDLE_TEST_FIXTURES_DIR + "/e2e/" + script +
                             " --dump-state " + dumpPath + " --log " + root + "/host_log.txt " + extra),
                  0);
        dump.Parse(ReadFile(dumpPath).c_str());
        ASSERT_TRUE(dump.IsObject());
        // Kept in the order of the dump, so the tests can read front() as the first state and
        // back() as the last.
        for (const auto& state : dump["boss"]["statesSeen"].GetArray()) states.push_back(state.GetInt());
    }

    // Ignores order and repeats; use front() or back() where the position counts.
    bool Seen(int state) const { return std::find(states.begin(), states.end(), state) != states.end(); }

    std::string root;
    rapidjson::Document dump;
    std::vector<int> states;
};

TEST_F(BossRun, TheTowersAimedByAFingerKillTheBossAndConfirmEndsTheStage) {
    // The save has to exist before Run, which passes the same data folder to the host.
    ASSERT_EQ(RunCommand(std::string(IDLE_MAKE_SAVE) + " " + root + "/data --boss-run > /dev/null"), 0);
    const std::string shots = root + "/shots";
    ASSERT_EQ(RunCommand("mkdir -p " + shots), 0);
    // At 60 frames a second 4500 frames are 75 s, just past the last screenshot at 74 s. Moving a
    // screenshot later means raising the frame count too.
    Run("boss_win.txt", 4500,
        std::string(kStageAt8s) + "--data " + root + "/data --screenshot 11:" + shots +
            "/entering.png --screenshot 30:" + shots + "/fight.png --screenshot 63:" + shots +
            "/result.png --screenshot 74:" + shots + "/after.png");
    EXPECT_EQ(states.front(), 0) << "the boss flies in";
    EXPECT_TRUE(Seen(4)) << "it charges a skill";
    EXPECT_TRUE(Seen(8) && Seen(9) && Seen(10)) << "it escapes to rain coins and comes back";
    EXPECT_EQ(states.back(), 13) << "it dies";
    const auto& record = dump["record"];
    EXPECT_EQ(record["m_nBossStage"].GetInt(), 2);
    // A lower bound of 10000, so further income during the run does not break the test.
    EXPECT_GE(record["m_llMoney"].GetInt64(), 5000 + 5000) << "make_save's money and the boss's";
    EXPECT_EQ(record["m_nTicket"].GetInt(), 10);
    EXPECT_GT(record["m_llBossCdEndTime"].GetInt64(), 0) << "the cool-down runs from the start";
    // The stage being played is back to 0, while m_nBossStage in the record keeps the stage that
    // was won.
    EXPECT_EQ(dump["boss"]["stage"].GetInt(), 0) << "confirm took the field back";
    EXPECT_EQ(dump["boss"]["fightState"].GetInt(), 3);
    // The reward may stand anywhere among the owned items, so the whole array is searched for id
    // 3.
    bool itemOwned = false;
    for (const auto& item : record["m_arrItemID"].GetArray()) itemOwned = itemOwned || item.GetInt() == 3;
    EXPECT_TRUE(itemOwned) << "the boss's reward item is unlocked";
    bool funcShown = false;
    for (const auto& type : dump["boss"]["windows"].GetArray()) funcShown = funcShown || type.GetInt() == 1;
    EXPECT_TRUE(funcShown) << "the function window opens on its boss tab";
    for (const char* shot : {"entering", "fight", "result", "after"})
        EXPECT_FALSE(ReadFile(shots + "/" + shot + ".png").empty()) << shot;
}

TEST_F(BossRun, WithNothingAimedTheFightTimeRunsOutAndTheStageEndsWithoutAPrize) {
    // No save is prepared and no data folder is passed, unlike in the other two tests. The stage
    // starts at 8 s, and 4700 frames at 60 a second leave about 70 s for the fight to run out.
    Run("boss_lose.txt", 4700, kStageAt8s);
    EXPECT_TRUE(Seen(5)) << "it releases skills";
    // 12 as the last state together with no 13 at all tells a timeout from a kill.
    EXPECT_EQ(states.back(), 12) << "it flies off when the time is over";
    EXPECT_FALSE(Seen(13));
    EXPECT_EQ(dump["record"]["m_nBossStage"].GetInt(), -1) << "no win recorded";
    EXPECT_EQ(dump["record"]["m_nTicket"].GetInt(), 0);
    EXPECT_EQ(dump["boss"]["stage"].GetInt(), 0);
    const auto& kinds = dump["boss"]["skillKindsSeen"];
    EXPECT_GE(kinds.Size(), 2u) << "balls and the objects they turn into";
}

TEST_F(BossRun, TheBossTabsChallengeStartsTheFirstStage) {
    ASSERT_EQ(RunCommand(std::string(IDLE_MAKE_SAVE) + " " + root + "/data --boss-run > /dev/null"), 0);
    // kStageAt8s is left out, so the stage can come just from the script's input. At 60 frames a
    // second the run ends after 11 s, with the fight still open.
    Run("boss_tab.txt", 660, "--data " + root + "/data --screenshot 6:" + root + "/tab.png");
    EXPECT_EQ(dump["boss"]["stage"].GetInt(), 1);
    EXPECT_EQ(dump["boss"]["fightState"].GetInt(), 1);
    // This save starts from make_save, and its record reads 0 here, where the lost fight without a
    // save reads -1.
    EXPECT_EQ(dump["record"]["m_nBossStage"].GetInt(), 0) << "the challenge stays open with nothing cleared";
    EXPECT_GT(dump["record"]["m_llBossCdEndTime"].GetInt64(), 0) << "the cool-down runs from the start";
    bool fightShown = false;
    // Looks for window type 7 anywhere in the list, since other windows may be listed beside it.
    for (const auto& type : dump["boss"]["windows"].GetArray()) fightShown = fightShown || type.GetInt() == 7;
    EXPECT_TRUE(fightShown);
    EXPECT_FALSE(ReadFile(root + "/tab.png").empty());
}

}  // namespace

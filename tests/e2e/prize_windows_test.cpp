// The video-double prize windows played through game-host, seeded, with the host's videos watched: the
// angel's present taken doubled, and the offline prize that opens when the app comes back after an hour,
// doubled. Each run writes screenshots of the window before and after the video.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "host_process.h"

namespace {

// Into the world on a 720x1280 screen: the logo, the comic skipped.
const std::vector<std::string> kEnterWorld = {"0.5 down 1 360 640", "0.55 up 1 360 640", "1.2 down 2 627 27",
                                              "1.25 up 2 627 27"};
// The prize windows' buttons on that screen: btnGet and btnAd of the angel's present in its lower third,
// the doubled prize's button between them.
constexpr int kAngelButtonsY = 854;
constexpr int kVideoX = 540;
constexpr int kMiddleX = 360;

class PrizeWindows : public ::testing::Test {
protected:
    void SetUp() override {
        root = ::testing::TempDir() + "prize_windows_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(RunCommand("rm -rf " + root + " && mkdir -p " + root + "/shots"), 0);
    }

    // A tap (down and up in one frame) as script lines.
    static void Tap(std::vector<std::string>& lines, double time, int id, double x, double y) {
        char line[96];
        for (const char* kind : {"down", "up"}) {
            std::snprintf(line, sizeof line, "%.4f %s %d %.0f %.0f", time, kind, id, x, y);
            lines.push_back(line);
        }
    }

    // game-host for some frames on a copy of the pristine folder, with the script and extra options; the dump
    // parsed.
    // The script's lines as a file of the run's folder.
    std::string Script(const std::vector<std::string>& lines) const {
        std::ofstream script(root + "/script.txt");
        for (const std::string& line : lines) script << line << "\n";
        return root + "/script.txt";
    }

    bool Play(int frames, const std::string& script, const std::string& extra, rapidjson::Document& dump) {
        const std::string command =
            "rm -rf " + root + "/data && cp -r " + root + "/pristine " + root + "/data && " + IDLE_GAME_HOST +
            " --frames " + std::to_string(frames) + " --seed 7 --data " + root + "/data --input " + script +
            " --dump-state " + root + "/dump.json --log " + root + "/host_log.txt " + extra + " > /dev/null";
        if (RunCommand(command) != 0) return false;
        dump.Parse(ReadFile(root + "/dump.json").c_str());
        return dump.IsObject();
    }

    static bool Shows(const rapidjson::Document& dump, int type) {
        for (const auto& shown : dump["ui"]["visibleWindows"].GetArray())
            if (shown.GetInt() == type) return true;
        return false;
    }

    std::string root;
};

// The angel flies in about 3 s into the world; each run replays the taps so far and then looks where the
// angel is, so the next tap lands on it. Its third hit drops the present.
TEST_F(PrizeWindows, TheAngelsPresentTakenAfterAVideoPaysTheDoubledPresent) {
    ASSERT_EQ(
        RunCommand(std::string(IDLE_MAKE_SAVE) + " --angel 0 --boss-run " + root + "/pristine > /dev/null"),
        0);
    std::vector<std::string> lines = kEnterWorld;
    rapidjson::Document dump;
    int frame = 360;
    bool present = false;
    for (int round = 0; round < 24 && !present; ++round) {
        ASSERT_TRUE(Play(frame, Script(lines), "", dump)) << "see " << root;
        present = Shows(dump, 5);
        const auto& angel = dump["angel"];
        if (!present && angel["onScreen"].GetBool() && angel["canAttack"].GetBool()) {
            Tap(lines, frame / 60.0, 10 + round, angel["frameX"].GetDouble(), angel["frameY"].GetDouble());
            frame += 36;  // past the angel's pause after a hit
        } else if (!present) {
            frame += 30;
        }
    }
    ASSERT_TRUE(present) << "three hits drop the present";

    const double shown = frame / 60.0;
    Tap(lines, shown + 1.0, 90, kVideoX, kAngelButtonsY);
    Tap(lines, shown + 4.5, 91, kMiddleX, kAngelButtonsY);
    const std::string shots = root + "/shots/";
    char options[512];
    std::snprintf(options, sizeof options,
                  "--ads watch --java-log %s/java.jsonl --screenshot %.2f:%sangel_present.png --screenshot "
                  "%.2f:%sangel_doubled.png",
                  root.c_str(), shown + 0.9, shots.c_str(), shown + 4.2, shots.c_str());
    ASSERT_TRUE(Play(static_cast<int>((shown + 5.5) * 60), Script(lines), options, dump)) << "see " << root;
    EXPECT_FALSE(Shows(dump, 5)) << "the doubled present was taken";
    EXPECT_EQ(dump["record"]["m_nTicket"].GetInt(), 10) << "the doubled tickets of angel level 0";
    EXPECT_GE(dump["record"]["m_llMoney"].GetInt64(), 5000 + 1000)
        << "make_save's money and the doubled coins";
    const std::string java = ReadFile(root + "/java.jsonl");
    EXPECT_NE(java.find(R"("args":["ad",{"angle":"adyes"}])"), std::string::npos);
    EXPECT_EQ(java.find(R"("args":["ad",{"angle":"no"}])"), std::string::npos);
    for (const char* shot : {"angel_present", "angel_doubled"})
        EXPECT_FALSE(ReadFile(shots + shot + ".png").empty()) << shot;
}

// A known player with a collector and a best income of 100 a second goes to the background and comes back an
// hour later: the server counts 60 minutes, the window opens over the HUD (3,000 plain, 6,000 doubled), the
// video doubles the prize and only the way home is left.
TEST_F(PrizeWindows, TheOfflinePrizeAtForegroundIsDoubledByAVideo) {
    ASSERT_EQ(RunCommand(std::string(IDLE_MAKE_SAVE) + " --boss-run --best-income 100 " + root +
                         "/pristine > /dev/null"),
              0);
    const std::string shots = root + "/shots/";
    rapidjson::Document dump;
    ASSERT_TRUE(Play(780, std::string(IDLE_TEST_FIXTURES_DIR) + "/e2e/offline_prize.txt",
                     "--away 3600 --ads watch --java-log " + root + "/java.jsonl --screenshot 6.8:" + shots +
                         "offline_prize.png --screenshot 10.5:" + shots + "offline_doubled.png",
                     dump))
        << "see " << root;
    EXPECT_FALSE(Shows(dump, 8)) << "the way home closed it";
    const auto& record = dump["record"];
    EXPECT_EQ(record["m_nOfflineNum"].GetInt(), 0) << "paid";
    EXPECT_GE(record["m_llMoney"].GetInt64(), 5000 + 6000) << "make_save's money and the doubled prize";
    EXPECT_LT(record["m_llMoney"].GetInt64(), 5000 + 6000 + 3000) << "paid once";
    const std::string java = ReadFile(root + "/java.jsonl");
    EXPECT_NE(java.find(R"("args":["ad",{"offline":"adyes"}])"), std::string::npos);
    EXPECT_EQ(java.find(R"("args":["ad",{"offline":"no"}])"), std::string::npos);
    for (const char* shot : {"offline_prize", "offline_doubled"})
        EXPECT_FALSE(ReadFile(shots + shot + ".png").empty()) << shot;
}

}  // namespace

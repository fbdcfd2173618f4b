/*
 * Runs game-host as a separate process over a scripted visit to the shop, then judges it by what
 * it leaves behind: the state dump, the Java call log and the pictures. SetUp gives each test a
 * save of its own, and Run plays the script on it and loads the dump and the log into the fixture.
 * WindowShown and Count read those loaded results, so they mean something only after Run.
 */
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "host_process.h"

namespace {

// The shop tab played through game-host on make_save's built-up world with the tutorial over and 100
// tickets: the roll, and a coin pack bought from the host's store.
class ShopRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name go into the path, so the two tests, or two runs at
        // once, don't share a save.
        root = ::testing::TempDir() + "shop_run_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(RunCommand("rm -rf " + root + " && mkdir -p " + root + "/shots"), 0);
        // The host plays directly on this folder, so the save must exist before Run; a fatal
        // failure here keeps the test body from starting.
        ASSERT_EQ(RunCommand(std::string(IDLE_MAKE_SAVE) + " " + root +
                             "/data --tutorial-over --tickets 100 > /dev/null"),
                  0);
    }

    // Runs the host over the script with the screenshots; the dump parsed, the Java log kept.
    void Run(const std::string& script, int frames, const std::vector<std::string>& shots) {
        std::string command = std::string(IDLE_GAME_HOST) + " --frames " + std::to_string(frames) +
                              " --seed 5 --data " + root + "/data --input " + IDLE_TEST_FIXTURES_DIR +
                              "/e2e/" + script + " --dump-state " + root + "/dump.json --java-log " + root +
                              "/java.jsonl --log " + root + "/host_log.txt";
        // The time doubles as the picture's name: "9.5" asks for a shot at 9.5 and writes it to
        // shots/9.5.png.
        for (const std::string& shot : shots) command += " --screenshot " + shot + ":" + Shot(shot);
        ASSERT_EQ(RunCommand(command), 0);
        dump.Parse(ReadFile(root + "/dump.json").c_str());
        ASSERT_TRUE(dump.IsObject());
        javaLog = ReadFile(root + "/java.jsonl");
    }
    std::string Shot(const std::string& time) const { return root + "/shots/" + time + ".png"; }
    bool WindowShown(int type) const {
        for (const auto& shown : dump["ui"]["visibleWindows"].GetArray())
            if (shown.GetInt() == type) return true;
        return false;
    }
    int Count(const std::string& text) const {
        int n = 0;
        // The search resumes one character past the last match and ends at npos, so a text that is
        // absent counts 0.
        for (size_t at = javaLog.find(text); at != std::string::npos; at = javaLog.find(text, at + 1)) ++n;
        return n;
    }

    std::string root;
    rapidjson::Document dump;
    std::string javaLog;
};

TEST_F(ShopRun, ARollSpendsAHundredTicketsSpinsAndShowsTheCardOfWhatItGranted) {
    Run("shop_roll.txt", 720, {"6", "8", "11"});
    EXPECT_EQ(dump["ui"]["funcTab"].GetInt(), 3) << "the shop tab";
    EXPECT_TRUE(WindowShown(10)) << "the prize card";
    const size_t roll = javaLog.find(R"("args":["shop",{"roll":")");
    ASSERT_NE(roll, std::string::npos) << "the roll's analytics";
    // Skipping the length of the matched prefix lands on the first digit, and atoi stops at the
    // closing quote: {"roll":"4"} gives 4.
    const int rolled = std::atoi(javaLog.c_str() + roll + std::string(R"("args":["shop",{"roll":")").size());
    // The shop's items: 0 tower 501, 1 stock tower 1601, 2 and 3 coin packs, 4 100 tickets, 5 nothing.
    const auto& record = dump["record"];
    const int tickets = record["m_nTicket"].GetInt();
    if (rolled == 4) {
        // 100 tickets less the roll's 100 plus the 100 won.
        EXPECT_EQ(tickets, 100);
    } else if (rolled == 2 || rolled == 3) {
        EXPECT_EQ(tickets, 0);
        EXPECT_GE(record["m_llMoney"].GetInt64(), 5000 + (rolled == 2 ? 10000 : 100000));
    } else {
        // Item 5, or a number outside the list, fails here.
        ASSERT_TRUE(rolled == 0 || rolled == 1) << rolled;
        // make_save's world owns tower 501 (10 tickets back with the extra one) but not 1601.
        EXPECT_EQ(tickets, rolled == 0 ? 10 : 0);
        const int tower = rolled == 0 ? 501 : 1601;
        const auto& unlocked = record["m_arrUnlockedTowerID"].GetArray();
        EXPECT_TRUE(std::any_of(unlocked.begin(), unlocked.end(),
                                [tower](const rapidjson::Value& id) { return id.GetInt() == tower; }));
    }
    for (const char* shot : {"6", "8", "11"}) EXPECT_FALSE(ReadFile(Shot(shot)).empty()) << shot;
}

TEST_F(ShopRun, ACoinPackBoughtFromTheStoreIsGrantedOnce) {
    Run("shop_buy.txt", 780, {"9.5", "12"});
    EXPECT_EQ(Count(R"("call":"pay","class":"org/kestrel/cpp/IAPManager","args":["shop_2"])"), 1);
    EXPECT_EQ(Count(R"("answer":"purchaseRet")"), 1);
    EXPECT_EQ(Count(R"("call":"ConsumeOrder")"), 1);
    const auto& record = dump["record"];
    // make_save's 5000 and the pack: 10000, or 60 x the best income when that is more.
    const int64_t pack = std::max<int64_t>(10000, 60 * record["m_llMaxDps"].GetInt64());
    // The two bounds together prove a single grant: with a best income of 200 the pack is 12000,
    // so the money must lie from 17000 up to but not including 29000, which a second pack would
    // reach.
    EXPECT_GE(record["m_llMoney"].GetInt64(), 5000 + pack);
    EXPECT_LT(record["m_llMoney"].GetInt64(), 5000 + 2 * pack);
    // The pack is paid through the store, so the save's tickets stay untouched.
    EXPECT_EQ(record["m_nTicket"].GetInt(), 100);
    for (const char* shot : {"9.5", "12"}) EXPECT_FALSE(ReadFile(Shot(shot)).empty()) << shot;
}

}  // namespace

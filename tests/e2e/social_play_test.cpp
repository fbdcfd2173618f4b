// The social play of the README: a fresh data folder's server seeded with the demo players, then game-host
// from a script into the social window, through demo 1's door into its world, a like and a steal there,
// the plain prize taken, home again and the ranks tab opened.

#include <unistd.h>

#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sqlite3.h>

#include "host_process.h"

namespace {

struct sSocialRun {
    int status = -1;
    rapidjson::Document dump;
    std::string settings;
};

// Times of the script's screenshots, in seconds of game time: the HUD, demo 1's world, the ranks tab.
constexpr char kHudShot[] = "5";
constexpr char kVisitShot[] = "14";
constexpr char kRanksShot[] = "37";

sSocialRun PlaySocial(const std::string& root) {
    const std::string data = root + "/data";
    sSocialRun run;
    if (RunCommand(std::string(IDLE_GAME_SERVER) + " --db " + data +
                   "/server.sqlite3 --seed-demo --seed-only"
                   " >/dev/null") != 0)
        return run;
    const std::string script = std::string(IDLE_TEST_FIXTURES_DIR) + "/e2e/social_play.txt";
    run.status = RunCommand(std::string(IDLE_GAME_HOST) + " --frames 2400 --seed 5 --data " + data +
                            " --input " + script + " --dump-state " + root + "/dump.json --log " + root +
                            "/host_log.txt --screenshot " + kHudShot + ":" + root + "/hud.png --screenshot " +
                            kVisitShot + ":" + root + "/visit.png --screenshot " + kRanksShot + ":" + root +
                            "/ranks.png >/dev/null");
    run.dump.Parse(ReadFile(root + "/dump.json").c_str());
    run.settings = ReadFile(data + "/settings.xml");
    return run;
}

// The count a query of two bound ids gives in the server's database; -1 when it cannot be asked.
int64_t Count(const std::string& db, const char* sql, int64_t a, int64_t b) {
    sqlite3* handle = nullptr;
    sqlite3_stmt* query = nullptr;
    int64_t count = -1;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(handle, sql, -1, &query, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(query, 1, a);
        sqlite3_bind_int64(query, 2, b);
        if (sqlite3_step(query) == SQLITE_ROW) count = sqlite3_column_int64(query, 0);
    }
    sqlite3_finalize(query);
    sqlite3_close(handle);
    return count;
}

// game-server seeds a database in a folder it makes, once; --seed-only goes only with --seed-demo.
TEST(SocialPlay, TheServerSeedsTheDemoPlayersOnce) {
    const std::string root = ::testing::TempDir() + "social_seed_" + std::to_string(getpid());
    const std::string db = root + "/new/server.sqlite3";
    const std::string seed = std::string(IDLE_GAME_SERVER) + " --db " + db + " --seed-demo --seed-only";
    ASSERT_EQ(RunCommand("rm -rf " + root), 0);
    EXPECT_EQ(RunCommand(seed + " >/dev/null"), 0);
    EXPECT_EQ(RunCommand(seed + " >/dev/null"), 0);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM players WHERE id BETWEEN ? AND ?", 1, 1000), 12);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM demos WHERE player BETWEEN ? AND ?", 1, 12), 12);
    EXPECT_EQ(RunCommand(std::string(IDLE_GAME_SERVER) + " --db " + db + " --seed-only 2>/dev/null"), 2);
    RunCommand("rm -rf " + root);
}

TEST(SocialPlay, ALikeAndAStealInDemoOnesWorldThenTheRanks) {
    const std::string root = ::testing::TempDir() + "social_play_" + std::to_string(getpid());
    ASSERT_EQ(RunCommand("rm -rf " + root + " && mkdir -p " + root + "/data"), 0);
    sSocialRun run = PlaySocial(root);
    ASSERT_EQ(run.status, 0) << ReadFile(root + "/host_log.txt");
    ASSERT_TRUE(run.dump.IsObject());
    const int me = run.dump["account"]["m_nUserID"].GetInt();
    EXPECT_GT(me, 12) << "registered after the twelve demo players";
    EXPECT_EQ(run.dump["online"]["worldUserID"].GetInt(), me) << "back in the own world";
    EXPECT_EQ(run.dump["online"]["energy"].GetInt(), 4) << "one steal";

    // The like pays the best income times "likecoin" (100 at least), the steal of 9 of demo 1's 90 the
    // plain prize of its video window: 9 x best income x "steal", 657 at least.
    const int64_t best = run.dump["record"]["m_llMaxDps"].GetInt64();
    const int64_t like = std::max<int64_t>(100, static_cast<int64_t>(static_cast<float>(best) * 60.0f));
    const int64_t steal = std::max<int64_t>(657, static_cast<int64_t>(static_cast<float>(9 * best) * 0.2f));
    EXPECT_EQ(run.dump["record"]["m_llMoney"].GetInt64(), like + steal);

    const std::string db = root + "/data/server.sqlite3";
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM likes WHERE liker = ? AND liked = ?", me, 1), 1);
    EXPECT_EQ(Count(db, "SELECT COUNT(*) FROM steals WHERE thief = ? AND victim = ?", me, 1), 1);
    EXPECT_NE(run.settings.find("<int key=\"lastRank\">13</int>"), std::string::npos) << run.settings;

    const std::string hud = ReadFile(root + "/hud.png");
    ASSERT_FALSE(hud.empty());
    for (const char* shot : {"/visit.png", "/ranks.png"}) {
        const std::string picture = ReadFile(root + shot);
        EXPECT_FALSE(picture.empty()) << shot;
        EXPECT_NE(picture, hud) << shot;
    }
    RunCommand("rm -rf " + root);
}

}  // namespace

#include <unistd.h>

#include <map>
#include <string>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "data/global_data.h"
#include "data/tower_save_info.h"
#include "host_process.h"
#include "online/client_manager.h"
#include "server_store.h"

namespace {

// One game-host run of some frames on a data folder, with extra options; its exit status and dump.
struct OnlineRun {
    int status = -1;
    rapidjson::Document dump;
};

OnlineRun Play(const std::string& root, const std::string& options, int frames = 1500) {
    const std::string dumpPath = root + "/dump.json";
    const std::string script = std::string(IDLE_TEST_FIXTURES_DIR) + "/e2e/first_play.txt";
    OnlineRun run;
    run.status = RunCommand(std::string(IDLE_GAME_HOST) + " --frames " + std::to_string(frames) +
                            " --seed 3 --input " + script + " --dump-state " + dumpPath + " --log " + root +
                            "/host_log.txt " + options);
    run.dump.Parse(ReadFile(dumpPath).c_str());
    return run;
}

std::string FreshRoot(const char* name) {
    const std::string root = ::testing::TempDir() + name + std::to_string(getpid());
    EXPECT_EQ(RunCommand("rm -rf " + root + " && mkdir -p " + root + "/data"), 0);
    return root;
}

// The money of the save the server's database holds for a player.
int64_t ServerMoney(const std::string& db, int id) {
    ServerStore store;
    ServerStore::sPlayer player;
    if (!store.Open(db) || !store.FindById(id, player) || player.data.empty()) return -1;
    sGlobalData record;
    std::map<int, sTowerSaveInfo> towers;
    if (!ClientManager::GetInstance()->ParseGlobalData(player.data, record, towers)) return -2;
    return record.m_llMoney;
}

// Two runs on one data folder: the first registers with the in-process server and uploads, the second logs
// in as the same user and uploads the money the first earned.
TEST(OnlinePlay, ASecondStartLogsInAsTheSameUserAndUploadsTheLatestMoney) {
    const std::string root = FreshRoot("online_play_");
    const std::string db = root + "/data/server.sqlite3";
    OnlineRun first = Play(root, "--data " + root + "/data");
    ASSERT_EQ(first.status, 0);
    ASSERT_TRUE(first.dump.IsObject());
    const int id = first.dump["account"]["m_nUserID"].GetInt();
    EXPECT_GT(id, 0);
    EXPECT_TRUE(first.dump["online"]["loggedIn"].GetBool());
    const int64_t earned = first.dump["record"]["m_llMoney"].GetInt64();
    EXPECT_GT(earned, 0);
    // The new account's save went up at once, and again with each tutorial step the player reached.
    const int64_t uploaded = ServerMoney(db, id);
    EXPECT_GE(uploaded, 0);
    EXPECT_LE(uploaded, earned);
    EXPECT_EQ(ReadFile(root + "/host_log.txt").find(first.dump["account"]["m_strName"].GetString()),
              std::string::npos);

    OnlineRun second = Play(root, "--data " + root + "/data", 120);
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(second.dump["account"]["m_nUserID"].GetInt(), id);
    EXPECT_TRUE(second.dump["online"]["loggedIn"].GetBool());
    EXPECT_EQ(ServerMoney(db, id), earned) << "the login's upload";
    RunCommand("rm -rf " + root);
}

TEST(OnlinePlay, WithoutAServerThePlayGoesOn) {
    for (const char* options : {"--offline", "--server http://127.0.0.1:1/gildmere/"}) {
        const std::string root = FreshRoot("online_none_");
        OnlineRun run = Play(root, std::string("--data ") + root + "/data " + options);
        ASSERT_EQ(run.status, 0) << options;
        ASSERT_TRUE(run.dump.IsObject()) << options;
        EXPECT_STREQ(run.dump["scene"].GetString(), "GameScene") << options;
        EXPECT_GT(run.dump["record"]["m_llMoney"].GetInt64(), 0) << options;
        EXPECT_FALSE(run.dump["online"]["loggedIn"].GetBool()) << options;
        EXPECT_EQ(run.dump["account"]["m_nUserID"].GetInt(), 0) << options;
        RunCommand("rm -rf " + root);
    }
    EXPECT_EQ(
        RunCommand(std::string(IDLE_GAME_HOST) + " --frames 1 --server http://192.168.1.20/g/ 2>/dev/null"),
        2);
}

}  // namespace

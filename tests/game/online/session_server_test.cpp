/*
 * Plays whole sessions against a local server: registration, login, uploads, heartbeats, a key
 * changed on the server and a server outage. StartGame brings the player to the own world; then a
 * test changes state on the server side, fires a heartbeat or a 300 s frame, and calls Settle
 * before it checks. The server's save text is compared with GetFormattedSelfSavedData, so equal
 * text means the upload took the present state.
 */
#include <string>

#include "data/save_data_center.h"
#include "engine/platform/clock.h"
#include "online/energy_manager.h"
#include "server_envelope.h"
#include "server_test_support.h"

namespace {

using engine::testing::step;

// The save text a player record of this money and one tower would upload (and a tower on a base that does
// not exist, when one is named).
std::string SaveOf(int64_t money, int towerID, int strayBaseID = 0) {
    sGlobalData record;
    record.m_llMoney = money;
    record.m_arrUnlockedBaseID[0] = 5;
    record.m_nEnergyUnitNum = 2;
    record.m_llEnergyRefillBeginTime = 777;
    std::map<int, sTowerSaveInfo> towers;
    towers[5].m_nTowerID = towerID;
    if (strayBaseID) towers[strayBaseID].m_nTowerID = towerID;
    // The text is made from the live data, so this overwrites the record and the towers and leaves
    // them that way. Callers that need another state afterwards have to set it again.
    SaveDataCenter::GetInstance()->GetGlobalData(false)[0] = record;
    SaveDataCenter::GetInstance()->GetAllTowerInfo() = towers;
    return ClientManager::GetInstance()->GetFormattedSelfSavedData();
}

class SessionServerTest : public ServerGameTest {
protected:
    // Uploads a save text for the player as the server's own client would, with the player's current key.
    void ServerUpload(const GameServer::sLogin& who, const std::string& data) {
        std::string reply;
        // The data is pasted into the JSON as it is, so it must hold nothing that needs escaping,
        // such as a quote.
        server.Handle("user/setData",
                      ServerEnvelope::SealRequest(R"({"uid":")" + who.uid + R"(","key":")" + who.key +
                                                  R"(","data":")" + data + R"(","dps":5})"),
                      reply);
    }
};

TEST_F(SessionServerTest, FreshInstallRegistersAndUploadsAtOnceThenOnTheTimer) {
    StartGame();
    const int id = Account()->m_nUserID;
    ASSERT_GT(id, 0);
    EXPECT_EQ(Account()->m_strName, "Player" + std::to_string(id));
    EXPECT_FALSE(Account()->m_strUid.empty());
    EXPECT_EQ(ClientManager::GetInstance()->GetCurGameUserID(), id)
        << "the shown world follows the new own id";
    EXPECT_EQ(ServerSave(id), ClientManager::GetInstance()->GetFormattedSelfSavedData());

    SaveDataCenter::GetInstance()->AddMoney(4321, true);
    step(1, 300.0f);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServerSave(id), ClientManager::GetInstance()->GetFormattedSelfSavedData())
        << "the 300 s upload";
    EXPECT_GT(Account()->m_llUpdateTime, 0);
}

TEST_F(SessionServerTest, KnownAccountLogsInAsTheSameUser) {
    const GameServer::sLogin known = server.AddPlayer("Ann", "", 0);
    Account()->m_nUserID = static_cast<int>(known.id);
    Account()->m_strUid = known.uid;
    Account()->m_strKey = known.key;
    // Stored before the start, so the game finds an account and logs in instead of registering.
    SaveDataCenter::GetInstance()->SaveAccountData();
    StartGame();
    EXPECT_EQ(Account()->m_nUserID, known.id);
    EXPECT_EQ(Account()->m_strName, "Ann");
    ServerStore::sPlayer other;
    // Relies on ids being given out in sequence: a second account would have the next one.
    EXPECT_FALSE(server.GetPlayer(known.id + 1, other)) << "no second account was made";
    EXPECT_EQ(ServerSave(known.id), ClientManager::GetInstance()->GetFormattedSelfSavedData())
        << "a login is followed by an upload";
}

TEST_F(SessionServerTest, RotatedKeyAsksOnceAndYesTakesTheNewerCopy) {
    StartGame();
    const int id = Account()->m_nUserID;
    // Built first because SaveOf changes the live data; the next call puts the money back to 10,
    // so the two copies differ.
    const std::string newer = SaveOf(12345, 102, 99999);
    SaveOf(10, 101);  // the live state again
    // The client still holds the old key. Uploading with the new one gives the server a later copy
    // than the client's.
    const std::string key = server.RotateKey(id);
    ServerUpload({id, Account()->m_strUid, key}, newer);

    ClientManager::GetInstance()->SaveData();
    ClientManager::GetInstance()->BeatHeartTimer(0);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_CONFIRM))
        << "10001 asks to take the server's copy";
    EXPECT_EQ(Record()->m_llMoney, 10);
    AnswerBox(true);
    ASSERT_TRUE(Settle());
    // Settle stops at the first frame with nothing in flight; a second pass runs at least one more
    // frame and so catches a request started after that.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Record()->m_llMoney, 12345);
    EXPECT_EQ(SaveDataCenter::GetInstance()->GetTowerInfoByBaseID(5)->m_nTowerID, 102);
    EXPECT_EQ(SaveDataCenter::GetInstance()->GetAllTowerInfo().count(99999), 0u)
        << "the server's copy is bounded like a stored one";
    EXPECT_EQ(EnergyManager::GetInstance()->GetCurEnergyUnitNum(), 2) << "energy reloaded after the takeover";
    EXPECT_EQ(EnergyManager::GetInstance()->GetRefillBeginTime(), 777);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());

    // The key the re-sync fetched works from then on.
    const int64_t before = server.GetRequestCount();
    ClientManager::GetInstance()->BeatHeartTimer(0);
    ASSERT_TRUE(Settle());
    // Exactly one more request: the heartbeat is accepted, with no new key or login asked.
    EXPECT_EQ(server.GetRequestCount(), before + 1);
    EXPECT_FALSE(UIManager::GetInstance()->IsWndVisible(WND_CONFIRM));
}

TEST_F(SessionServerTest, ResyncWithoutANewerCopyChangesNothing) {
    StartGame();
    const int id = Account()->m_nUserID;
    // Added after the upload, so taking the server's older copy would lose the 55 and show.
    SaveDataCenter::GetInstance()->AddMoney(55, true);
    const int64_t money = Record()->m_llMoney;
    const struct {
        const char* name;
        bool emptyUpload;
    } cases[] = {{"the same update time", false}, {"a newer but empty save", true}};
    for (const auto& c : cases) {
        // Yes in the previous row fetched the new key, so it has to be changed again for the next
        // refusal.
        const std::string key = server.RotateKey(id);
        if (c.emptyUpload) ServerUpload({id, Account()->m_strUid, key}, "");
        GameScene* scene = GameScene::GetInstance();
        ClientManager::GetInstance()->BeatHeartTimer(0);
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_CONFIRM)) << c.name;
        AnswerBox(true);
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(Settle());
        // Thirty frames give a scene change time to show, so an unchanged scene pointer means
        // something.
        engine::testing::step(30);
        EXPECT_EQ(Record()->m_llMoney, money) << c.name;
        EXPECT_EQ(GameScene::GetInstance(), scene) << c.name << ": the world is not entered again";
    }
}

TEST_F(SessionServerTest, DecliningTheResyncEndsTheGame) {
    StartGame();
    server.RotateKey(Account()->m_nUserID);
    ClientManager::GetInstance()->BeatHeartTimer(0);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(UIManager::GetInstance()->IsWndVisible(WND_CONFIRM));
    AnswerBox(false);
    step();
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(SessionServerTest, HeartbeatDeliversEventsAndGiftsOnce) {
    StartGame();
    const int id = Account()->m_nUserID;
    const GameServer::sLogin friendOf = server.AddPlayer("Bo", "", 0);
    server.MakeFriends(id, friendOf.id);
    // Event type 1 names a new friend; gift type 1 is money and type 2 tickets, as the checks
    // below show.
    server.QueueEvent(id, 1, std::to_string(friendOf.id));
    server.QueueGift(id, 1, "700");
    server.QueueGift(id, 2, "3");
    const int64_t money = Record()->m_llMoney;
    const int tickets = Record()->m_nTicket;
    // The second beat would pay the gifts again if the server kept them or the client repeated
    // them.
    for (int beat = 0; beat < 2; ++beat) {
        ClientManager::GetInstance()->BeatHeartTimer(0);
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(Settle());
    }
    EXPECT_EQ(Record()->m_llMoney, money + 700);
    EXPECT_EQ(Record()->m_nTicket, tickets + 3);
    bool isFriend = false;
    ClientManager::GetInstance()->IsSelfFriend(static_cast<int>(friendOf.id),
                                               [&](bool yes) { isFriend = yes; });
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(isFriend);
    EXPECT_NE(NetManager::GetInstance()->GetOtherData(static_cast<int>(friendOf.id)), nullptr)
        << "the new friend's record is cached";
}

TEST_F(SessionServerTest, ServerStoppedMidRunLosesNothing) {
    StartGame();
    const int id = Account()->m_nUserID;
    // The client's address holds this port, so the server has to come back on the same one.
    const int port = server.GetPort();
    server.Stop();
    SaveDataCenter::GetInstance()->AddMoney(999, true);
    ClientManager::GetInstance()->SaveData();
    ClientManager::GetInstance()->BeatHeartTimer(0);
    // A refused connection also ends its request, so nothing in flight does not mean answered.
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(UIManager::GetInstance()->IsWndVisible(WND_CONFIRM)) << "play goes on silently";

    ASSERT_EQ(server.Start(port), port);
    step(1, 300.0f);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServerSave(id), ClientManager::GetInstance()->GetFormattedSelfSavedData())
        << "the next upload has the latest money";
}

}  // namespace

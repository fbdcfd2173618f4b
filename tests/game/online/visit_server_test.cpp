/*
 * Drives ClientManager's visits to other players' worlds, and its friend and like calls, against
 * the test server. AddBob uploads a second player, GotoOthersGame switches the battle to that
 * player's world, and AwaitBattle waits until it stands. TowersOnField then reads the battle
 * itself, while ClientManager's getters read the visited account. The tests call StartGame first,
 * since AddBob borrows the running game's own record to write Bob's save text. Results come back
 * through callbacks that write to locals, so each test waits before reading them.
 */
#include <map>
#include <string>

#include "common/custom_events.h"
#include "data/scene_config.h"
#include "engine/events/event_custom.h"
#include "engine/events/event_dispatcher.h"
#include "engine/platform/clock.h"
#include "server_test_support.h"
#include "world/base.h"
#include "world/thing.h"
#include "world/tower_base.h"

namespace {

using engine::testing::step;

class VisitServerTest : public ServerGameTest {
protected:
    // Another player holding bases 5 and 7, a tower 102 on base 5 and one of no known kind on base 7.
    GameServer::sLogin AddBob() {
        sGlobalData record;
        record.m_llMoney = 1000;
        record.m_nCollectorLevel = 0;
        record.m_arrUnlockedBaseID[0] = 5;
        record.m_arrUnlockedBaseID[1] = 7;
        std::map<int, sTowerSaveInfo> towers;
        towers[5].m_nTowerID = 102;
        // Base 7 has a tower id missing from the tables, so a visit must leave out the tower yet
        // keep the base unlocked.
        towers[7].m_nTowerID = 99999;
        // The save text as Bob's game would upload it.
        sGlobalData own = *Record();
        // The towers are copied, not referenced, because the next lines overwrite the live map.
        std::map<int, sTowerSaveInfo> ownTowers = SaveDataCenter::GetInstance()->GetAllTowerInfo();
        *Record() = record;
        SaveDataCenter::GetInstance()->GetAllTowerInfo() = towers;
        // The formatter takes no argument and writes out whatever the live record and towers hold.
        // Bob's values therefore stand there for this one call, and the player's own must be put
        // back before returning, or the tests would go on with Bob's 1000 money and his bases.
        const std::string data = ClientManager::GetInstance()->GetFormattedSelfSavedData();
        *Record() = own;
        SaveDataCenter::GetInstance()->GetAllTowerInfo() = ownTowers;
        return server.AddPlayer("Bob", data, 50);
    }
    // Tower ids standing in the battle, by base id.
    static std::map<int, int> TowersOnField() {
        std::map<int, int> towers;
        for (const auto& entry : GameScene::GetInstance()->GetAllThing()) {
            // The scene's things are not all towers, so others drop out through the null cast, and
            // a tower without a base is skipped as it has no id to be listed under.
            auto* tower = dynamic_cast<TowerBase*>(entry.second);
            if (tower && tower->GetBase()) towers[tower->GetBase()->GetInfo()->id] = tower->GetTowerID();
        }
        return towers;
    }
};

TEST_F(VisitServerTest, AVisitBuildsTheHeldWorldAndCatchesOnlyIntoTheCopy) {
    StartGame();
    const GameServer::sLogin bob = AddBob();
    const int bobID = static_cast<int>(bob.id);
    bool visited = false;
    ASSERT_TRUE(
        ClientManager::GetInstance()->GotoOthersGame(bobID, OPEN_UI_FRIEND, [&](bool ok) { visited = ok; }));
    ASSERT_TRUE(AwaitBattle(bobID));
    EXPECT_TRUE(visited);
    EXPECT_FALSE(ClientManager::GetInstance()->IsSelfGameRunning());
    EXPECT_EQ(TowersOnField(), (std::map<int, int>{{5, 102}})) << "a tower the tables do not know is none";
    EXPECT_TRUE(ClientManager::GetInstance()->IsCurSceneUserBaseUnlock(7));
    EXPECT_EQ(ClientManager::GetInstance()->GetCurSceneUserAccountData()->m_strName, "Bob");

    // The player's own money is noted before the catch, to show that the 250 goes to the visited
    // copy alone: 1000 + 250 = 1250 there, with no change here.
    const int64_t own = SaveDataCenter::GetInstance()->GetMoney();
    int moneyEvents = 0;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        EVENT_MONEY_CHANGE, [&](engine::EventCustom*) { ++moneyEvents; });
    ClientManager::GetInstance()->AddMoneyToCurSceneUser(250);
    EXPECT_EQ(ClientManager::GetInstance()->GetCurSceneUserMoney(), 1250);
    EXPECT_EQ(SaveDataCenter::GetInstance()->GetMoney(), own);
    EXPECT_EQ(moneyEvents, 1);

    // Within a minute the copy is shown again without a request; after 61 s it is fetched again.
    const int64_t before = server.GetRequestCount();
    sOthersData* seen = nullptr;
    // No wait is needed here: with a fresh copy the callback runs before GetOthersData returns,
    // which the next check relies on.
    EXPECT_TRUE(ClientManager::GetInstance()->GetOthersData(bobID, [&](sOthersData* data) { seen = data; }));
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(server.GetRequestCount(), before);
    engine::Clock::advanceWallTimeForTest(61);
    // Cleared so that the wait below can end only through the new answer, not through the pointer
    // left by the first call.
    seen = nullptr;
    ASSERT_TRUE(ClientManager::GetInstance()->GetOthersData(bobID, [&](sOthersData* data) { seen = data; }));
    ASSERT_TRUE(Await([&] { return seen != nullptr; }));
    // The 250 was never sent to the server, so the fetched record is back at Bob's uploaded 1000.
    EXPECT_EQ(seen->m_sGlobalData.m_llMoney, 1000) << "the caught money went with the old copy";

    ClientManager::GetInstance()->GoToMyGame();
    ASSERT_TRUE(AwaitBattle(Account()->m_nUserID));
    EXPECT_TRUE(ClientManager::GetInstance()->IsSelfGameRunning());
    EXPECT_EQ(ClientManager::GetInstance()->GetOpenUIType(), OPEN_UI_NONE) << "consumed on the way home";
}

TEST_F(VisitServerTest, AFailedVisitStaysAndResetsTheWindowToOpen) {
    StartGame();
    GameScene* scene = GameScene::GetInstance();
    bool answered = false;
    // Starts as true, so the false expected below can only come from the callback.
    bool result = true;
    // No player was added under this id, so the server has no world to give.
    ClientManager::GetInstance()->GotoOthersGame(424242, OPEN_UI_LIKE, [&](bool ok) {
        answered = true;
        result = ok;
    });
    ASSERT_TRUE(Await([&] { return answered; }));
    EXPECT_FALSE(result);
    EXPECT_EQ(ClientManager::GetInstance()->GetOpenUIType(), OPEN_UI_NONE);
    // Thirty frames leave time for a late scene change, which would show as a different GameScene
    // pointer.
    step(30);
    EXPECT_EQ(GameScene::GetInstance(), scene);
}

TEST_F(VisitServerTest, TutorialFriendsNeedNoServer) {
    StartGame();
    const int64_t before = server.GetRequestCount();
    // The ids -1 and -2 name built-in worlds, so the request count must stay where it was.
    ASSERT_TRUE(ClientManager::GetInstance()->GotoOthersGame(-1, OPEN_UI_FRIEND));
    ASSERT_TRUE(AwaitBattle(-1));
    EXPECT_EQ(TowersOnField().size(), 6u);
    EXPECT_FALSE(ClientManager::GetInstance()->IsCurSceneUserBaseUnlock(9));
    EXPECT_EQ(server.GetRequestCount(), before);
    ClientManager::GetInstance()->OnGotoComplete();
    ASSERT_TRUE(ClientManager::GetInstance()->GotoOthersGame(-2, OPEN_UI_FRIEND));
    ASSERT_TRUE(AwaitBattle(-2));
    // Base 9 was locked in the world of -1, so finding it unlocked also shows that the second
    // world has replaced the first.
    EXPECT_TRUE(ClientManager::GetInstance()->IsCurSceneUserBaseUnlock(9));
}

TEST_F(VisitServerTest, FriendsAreAddedDeletedAndLiked) {
    StartGame();
    const GameServer::sLogin bob = AddBob();
    const int bobID = static_cast<int>(bob.id);
    std::vector<int> newFriends;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        EVENT_CLIENT_NEW_FRIEND,
        [&](engine::EventCustom* event) { newFriends.push_back(*static_cast<int*>(event->getUserData())); });
    bool added = false;
    ASSERT_TRUE(ClientManager::GetInstance()->AddFriend(bobID, [&](bool ok) { added = ok; }));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(added);
    EXPECT_EQ(newFriends, std::vector<int>{bobID});

    int prizeType = -1;
    int prizeNum = -1;
    ASSERT_TRUE(ClientManager::GetInstance()->Like(bobID, [&](bool ok, int type, int num) {
        // A refusal gives -2, which keeps it apart from the -1 of a callback that never ran.
        prizeType = ok ? type : -2;
        prizeNum = num;
    }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(prizeType, 0);
    EXPECT_EQ(prizeNum, 1);
    int cooldown = 0;
    // On a refused like the second callback argument is no longer a prize type but the seconds
    // left to wait. No time has passed since the first like, so the full day is left: 24 * 3600 =
    // 86400.
    ASSERT_TRUE(ClientManager::GetInstance()->Like(
        bobID, [&](bool ok, int value, int) { cooldown = ok ? -1 : value; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(cooldown, 86400);

    bool deleted = false;
    ASSERT_TRUE(ClientManager::GetInstance()->DeleteFriend(bobID, [&](bool ok) { deleted = ok; }));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(deleted);
    // Starts as true, so that a missing answer fails the test instead of looking like a deleted
    // friend.
    bool isFriend = true;
    ClientManager::GetInstance()->IsSelfFriend(bobID, [&](bool yes) { isFriend = yes; });
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(isFriend);
}

}  // namespace

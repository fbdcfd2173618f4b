/*
 * Tests the game server's rules by calling its actions as registered players: accounts and keys,
 * saves, friends, likes, ranks, storages and social ids. Most tests register their players, send
 * requests through the base fixture's helpers and compare the code and members of the reply, where
 * 0 means success. Time moves only through AdvanceClock, so cooldowns and growth come out exactly.
 * The last test starts its own server and looks at it from outside, over HTTP.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <httplib.h>
#include <rapidjson/document.h>

#include "server_test_base.h"

namespace {

class GameServerTest : public ServerTestBase {};

TEST_F(GameServerTest, RegisterLoginAndKeys) {
    const GameServer::sLogin a = Register();
    // Written in hex, four bits to a character: 128 / 4 = 32.
    EXPECT_EQ(a.uid.size(), 32u) << "128 random bits";
    EXPECT_EQ(a.key.size(), 32u);
    rapidjson::Document login = As(a, "user/login");
    EXPECT_EQ(Code(login), 0);
    EXPECT_EQ(std::string(login["name"].GetString()), "Player" + std::to_string(a.id));
    // The key is not repeated in the login reply; a client has to keep the one it was given.
    EXPECT_FALSE(login.HasMember("key"));

    ServerStore::sPlayer stored;
    ASSERT_TRUE(server.GetPlayer(a.id, stored));
    EXPECT_EQ(stored.keyHash, ServerEnvelope::Sha256Hex(a.key)) << "only the key's digest is kept";

    // getKey gives the account a new key and ends the old one at once, while the uid stays the
    // same.
    rapidjson::Document key = Call("user/getKey", R"({"uid":")" + a.uid + "\"}");
    ASSERT_EQ(Code(key), 0);
    EXPECT_EQ(Code(As(a, "user/login")), 10001) << "the old key is no longer the account's";
    EXPECT_EQ(Code(As({a.id, a.uid, key["key"].GetString()}, "user/login")), 0);
    // An unknown uid gets code 1, a known one with an outdated key 10001, so a client can tell the
    // two apart.
    EXPECT_EQ(Code(As({0, "nobody", "k"}, "user/login")), 1);
}

TEST_F(GameServerTest, SaveUploadAndOtherPlayersRecords) {
    const GameServer::sLogin a = Register();
    const GameServer::sLogin b = Register();
    // This income does not fit in 32 bits, so the request has to be read with a wider type.
    rapidjson::Document set = As(a, "user/setData", R"("data":"SAVE","dps":9000000000)");
    ASSERT_EQ(Code(set), 0);
    EXPECT_EQ(std::string(set["updatetime"].GetString()), "0-0-0-0-1700000000");
    // The clock stands still between the two uploads, yet the stamp ends in 1 more than before.
    // Without that step, two saves made within one second would compare as equal.
    EXPECT_EQ(std::string(As(a, "user/setData", R"("data":"SAVE2","dps":1)")["updatetime"].GetString()),
              "0-0-0-0-1700000001")
        << "a later upload always compares as later";
    EXPECT_EQ(std::string(As(a, "user/getData")["data"].GetString()), "SAVE2");

    rapidjson::Document full =
        As(b, "user/getOtherData", R"("otherID":)" + std::to_string(a.id) + R"(,"isBase":false)");
    EXPECT_EQ(std::string(full["data"].GetString()), "SAVE2");
    EXPECT_EQ(full["dps"].GetInt64(), 1);
    // With isBase true the reply leaves the save out, while the request above, with false,
    // includes it.
    EXPECT_FALSE(As(b, "user/getOtherData", R"("otherID":)" + std::to_string(a.id) + R"(,"isBase":true)")
                     .HasMember("data"));
}

TEST_F(GameServerTest, RequestsThatBreakTheLimitsAreRefused) {
    const GameServer::sLogin a = Register();
    // The limit on names counts bytes and excludes 1024 itself. The bytes ff and fe do not occur
    // in valid UTF-8, so the third name fails whatever its length.
    const struct {
        const char* name;
        std::string members;
        int code;
    } cases[] = {
        {"name of 1023 bytes", R"("name":")" + std::string(1023, 'n') + "\"", 0},
        {"name of 1024 bytes", R"("name":")" + std::string(1024, 'n') + "\"", 1},
        {"name not UTF-8", "\"name\":\"\xff\xfe\"", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Code(As(a, "user/changeName", c.members)), c.code) << c.name;
    // Here the limit is included: 6700 characters pass and 6701 do not.
    EXPECT_EQ(Code(As(a, "user/setData", R"("data":")" + std::string(6700, 'd') + R"(","dps":1)")), 0);
    EXPECT_EQ(Code(As(a, "user/setData", R"("data":")" + std::string(6701, 'd') + R"(","dps":1)")), 1);

    std::string body;
    // Handle is called directly because a body that cannot be opened gets an HTTP status and not a
    // code inside a sealed reply.
    EXPECT_EQ(server.Handle("user/login", "0123456789abcdef0123456789abcdefAAAA", body), 400);
    std::string sealed = ServerEnvelope::SealRequest(R"({"uid":"x","key":"y"})");
    // Picks a character that differs from the one in place: 'a' becomes 'b', anything else becomes
    // 'a'. A fixed replacement could happen to change nothing.
    sealed[0] = sealed[0] == 'a' ? 'b' : 'a';
    EXPECT_EQ(server.Handle("user/login", sealed, body), 400) << "a bad digest";
    // The digest is still broken here, so 404 shows that the action's name is looked at before the
    // body.
    EXPECT_EQ(server.Handle("user/nothing", sealed, body), 404);
}

TEST_F(GameServerTest, InputNeverChangesWhatTheSqlDoes) {
    const GameServer::sLogin a = Register();
    // The quote would end a text pasted into an SQL statement. There is no double quote or
    // backslash in it, so the JSON around it stays well formed.
    const std::string name = "x'); DROP TABLE players; --";
    ASSERT_EQ(Code(As(a, "user/changeName", R"("name":")" + name + "\"")), 0);
    EXPECT_EQ(std::string(As(a, "user/login")["name"].GetString()), name);
    // If these texts became part of the statement, the condition would hold for every row. Taken
    // as plain values they match no account and give code 1.
    EXPECT_EQ(Code(Call("user/login", R"({"uid":"' OR '1'='1","key":"' OR '1'='1"})")), 1);
    EXPECT_EQ(Code(Call("user/getKey", R"({"uid":"' OR 1=1 --"})")), 1);
}

TEST_F(GameServerTest, FriendsLikesAndHeartbeatItemsGoOutOnce) {
    const GameServer::sLogin a = Register();
    const GameServer::sLogin b = Register();
    // Only a asks; b makes no request of its own and still finds a in the list.
    ASSERT_EQ(Code(As(a, "friend/addFriend", R"("addid":)" + std::to_string(b.id))), 0);
    EXPECT_EQ(As(b, "friend/getFirendInfo")["friendlist"][0]["id"].GetInt64(), a.id) << "friends are mutual";
    // Queued before the heartbeat, so the first one must deliver it. It arrives in staticeventlst,
    // apart from the events of other players.
    server.QueueGift(b.id, 1, "500");

    rapidjson::Document like = As(a, "like/like", R"("likeid":)" + std::to_string(b.id));
    EXPECT_EQ(like["likeNum"].GetInt(), 1);
    EXPECT_EQ(like["prizeType"].GetInt(), 0);
    EXPECT_EQ(like["prizeNum"].GetInt(), 1);
    rapidjson::Document again = As(a, "like/like", R"("likeid":)" + std::to_string(b.id));
    EXPECT_EQ(Code(again), 2);
    // The clock has not moved since the first like, so the whole day of 86400 seconds is still to
    // wait.
    EXPECT_EQ(again["cooldown"].GetInt(), 86400);

    rapidjson::Document beat = As(b, "user/beatheart");
    // The events keep the order in which they happened: first the friendship, then the like, whose
    // param adds the number 1 to the sender's id.
    ASSERT_EQ(beat["eventlst"].Size(), 2u);
    EXPECT_EQ(beat["eventlst"][0]["type"].GetInt(), 1);
    EXPECT_EQ(std::string(beat["eventlst"][0]["param"].GetString()), std::to_string(a.id));
    EXPECT_EQ(std::string(beat["eventlst"][1]["param"].GetString()), std::to_string(a.id) + ",1");
    EXPECT_EQ(std::string(beat["staticeventlst"][0]["param"].GetString()), "500");
    EXPECT_EQ(As(b, "user/beatheart")["eventlst"].Size(), 0u) << "items go out once";
    EXPECT_EQ(As(b, "user/beatheart")["staticeventlst"].Size(), 0u);

    // Exactly one day is enough; no extra second is needed.
    server.AdvanceClock(86400);
    EXPECT_EQ(Code(As(a, "like/like", R"("likeid":)" + std::to_string(b.id))), 0) << "a day later";
}

TEST_F(GameServerTest, RanksByDpsThenId) {
    const GameServer::sLogin a = Register();
    const GameServer::sLogin b = Register();
    const GameServer::sLogin c = Register();
    // a and c tie at 10, and a registered first. The order is therefore b, a, c, which makes c
    // third.
    As(a, "user/setData", R"("data":"","dps":10)");
    As(b, "user/setData", R"("data":"","dps":30)");
    As(c, "user/setData", R"("data":"","dps":10)");
    rapidjson::Document rank = As(c, "rank/get", R"("start":0,"end":9)");
    EXPECT_EQ(rank["selfRank"].GetInt(), 3);
    ASSERT_EQ(rank["randList"].Size(), 3u);
    EXPECT_EQ(rank["randList"][0]["id"].GetInt64(), b.id);
    EXPECT_EQ(rank["randList"][1]["id"].GetInt64(), a.id);
}

TEST_F(GameServerTest, StorageGrowsWhileAwayAndThievesTakeATenth) {
    const GameServer::sLogin a = Register();
    const GameServer::sLogin b = Register();
    // The storage gains one a minute: 30 after 30 minutes. The thief takes a tenth, 3, and 27
    // remain.
    server.AdvanceClock(30 * 60);
    rapidjson::Document steal = As(b, "steal/steal", R"("stealid":)" + std::to_string(a.id));
    EXPECT_EQ(steal["stealNum"].GetInt(), 3);
    EXPECT_EQ(steal["getnum"].GetInt(), 27);
    EXPECT_EQ(Code(As(b, "steal/steal", R"("stealid":)" + std::to_string(a.id))), 3) << "once a pair a day";

    // Collecting empties the storage and the list of thieves together. The clock stands still, so
    // the second call finds nothing new.
    rapidjson::Document get = As(a, "steal/get");
    EXPECT_EQ(get["getnum"].GetInt(), 27);
    ASSERT_EQ(get["stealList"].Size(), 1u);
    EXPECT_EQ(get["stealList"][0]["id"].GetInt64(), b.id);
    rapidjson::Document cleared = As(a, "steal/get");
    EXPECT_EQ(cleared["getnum"].GetInt(), 0);
    EXPECT_EQ(cleared["stealList"].Size(), 0u);

    // 500 minutes would bring 500 at one a minute, so the reply of 100 is the cap.
    server.AdvanceClock(500 * 60);
    EXPECT_EQ(As(b, "steal/getOther", R"("otherID":)" + std::to_string(a.id))["getnum"].GetInt(), 100)
        << "at most 100";
}

TEST_F(GameServerTest, SocialBindingTakesOnlyStandInTokens) {
    const GameServer::sLogin a = Register();
    const GameServer::sLogin b = Register();
    // The token is made from the social id, so the same one serves each request for fb-7 below,
    // whichever player sends it.
    const std::string token = GameServer::MakeSocialToken("fb-7");
    EXPECT_EQ(Code(As(a, "user/bindFb", R"("fbid":"fb-7","fbtoken":"forged")")), 1);
    ASSERT_EQ(Code(As(a, "user/bindFb", R"("fbid":"fb-7","fbtoken":")" + token + "\"")), 0);
    // The token is valid, so the refusal is about the id being taken: code 2, not the 1 of a
    // forged token.
    EXPECT_EQ(Code(As(b, "user/bindFb", R"("fbid":"fb-7","fbtoken":")" + token + "\"")), 2)
        << "one account per social id: code 2 offers the other account";

    // The reply names the player bound to the social id, and that player hears of it in the next
    // heartbeat. A repeat by the same player gets 1, an id nobody has bound gets 2.
    EXPECT_EQ(As(b, "friend/fbInviteRet", R"("fbid":"fb-7")")["friendID"].GetInt64(), a.id);
    EXPECT_EQ(Code(As(b, "friend/fbInviteRet", R"("fbid":"fb-7")")), 1) << "already credited";
    const GameServer::sLogin c = Register();
    EXPECT_EQ(Code(As(c, "friend/fbInviteRet", R"("fbid":"fb-none")")), 2);
    EXPECT_EQ(std::string(As(a, "user/beatheart")["eventlst"][0]["param"].GetString()),
              std::to_string(b.id) + ",1");

    // c receives a's account, as the id in the reply shows. The login held in a still has the
    // former key, which is why it fails below.
    rapidjson::Document used = As(c, "user/useBindFb", R"("fbid":"fb-7","fbtoken":")" + token + "\"");
    ASSERT_EQ(Code(used), 0);
    EXPECT_EQ(used["id"].GetInt64(), a.id);
    EXPECT_EQ(Code(As(a, "user/login")), 10001) << "taking the account over rotates its key";
}

// Uses a server of its own without the fixture, since it tests the listening socket and not the
// players.
TEST(GameServerHttp, ServesOnLoopbackOnlyWithBodyLimits) {
    GameServer server;
    // SQLite's name for a database in memory, so the test leaves no file behind.
    ASSERT_TRUE(server.Open(":memory:"));
    const int port = server.Start(0);
    ASSERT_GT(port, 0);
    EXPECT_EQ(server.GetAddress(), "http://127.0.0.1:" + std::to_string(port) + "/gildmere/");

    // The listening socket's local address in /proc/net/tcp: 127.0.0.1 is 0100007F.
    std::ifstream tcp("/proc/net/tcp");
    std::stringstream want;
    // The kernel's table prints ports in uppercase hex: port 8080 would appear as 0100007F:1F90.
    want << "0100007F:" << std::uppercase << std::hex << port;
    // Read to the end through iterators, because files under /proc report a size of 0.
    const std::string table((std::istreambuf_iterator<char>(tcp)), std::istreambuf_iterator<char>());
    EXPECT_NE(table.find(want.str()), std::string::npos);
    // substr(9) skips the eight digits of the address and the colon, leaving the port. With
    // 00000000 in front it would be a socket open on every address.
    EXPECT_EQ(table.find("00000000:" + want.str().substr(9)), std::string::npos) << "not on every address";

    httplib::Client client("127.0.0.1", port);
    auto time = client.Post("/gildmere/common/getTime", "", "text/plain");
    // The result is empty when the connection failed, so it is checked before its status is read.
    ASSERT_TRUE(time);
    EXPECT_EQ(time->status, 200);
    // One byte over the limit, and refused with 413 for its size although the content is no valid
    // request either.
    auto big = client.Post("/gildmere/user/login", std::string(GameServer::kMaxBody + 1, 'a'), "text/plain");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    server.Stop();
}

}  // namespace

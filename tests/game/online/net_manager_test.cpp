/*
 * Checks NetManager's requests, replies and clock without a network: a test issues a request,
 * looks at what the fake transport recorded, then answers it with ReplyLast, which also steps a
 * frame so the callback runs. NetManager and SaveDataCenter are singletons, so the login, the user
 * cache and the last return code carry over to later steps of the same test. The wall clock stands
 * still until a test advances it.
 */
#include <string>
#include <vector>

#include "data/save_data_center.h"
#include "engine/platform/clock.h"
#include "online_test_support.h"

namespace {

using net_test::Json;
using net_test::SentRequests;

class NetManagerTest : public NetFixture {};

TEST_F(NetManagerTest, CreateTakesTheFirstServerAddressAndFailsOnABrokenFile) {
    SetFile("Config/ClientConfig.xml", R"(<root><ServerAddress value="http://127.0.0.1:7000/g/"/></root>)");
    ASSERT_TRUE(Net()->Create());
    EXPECT_EQ(NetManager::GetAddress(), "http://127.0.0.1:7000/g/");
    // Create itself asks for the server time, so one request is already out before the test sends
    // any.
    auto sent = net_test::Fake()->requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url, "http://127.0.0.1:7000/g/common/getTime");
    EXPECT_TRUE(sent[0].body.empty()) << "the time request has an empty body";

    SetFile("Config/ClientConfig.xml", "<root><ServerAddress");
    EXPECT_FALSE(NetManager::GetInstance()->Create());
}

// Plain http is accepted for loopback hosts only: 127.x.x.x, localhost and ::1, while https may go
// to other machines. The whole host name counts, so 127.0.0.1.evil.example is refused although it
// begins like a loopback address.
TEST_F(NetManagerTest, PlainHttpGoesOnlyToThisMachine) {
    const struct {
        const char* address;
        bool sent;
    } cases[] = {
        {"http://127.0.0.1:8080/gildmere/", true},   {"http://127.4.5.6/gildmere/", true},
        {"http://localhost:1/gildmere/", true},      {"http://[::1]:8/gildmere/", true},
        {"https://games.example/gildmere/", true},   {"http://192.168.1.20:8080/gildmere/", false},
        {"http://127.0.0.1.evil.example/x/", false}, {"ftp://127.0.0.1/x/", false},
    };
    for (const auto& c : cases) {
        NetManager::SetAddressForTest(c.address);
        const size_t before = net_test::Mark();
        EXPECT_EQ(Net()->sendEvent(NET_EVENT_STEP, "StartClick", "1"), c.sent) << c.address;
        EXPECT_EQ(net_test::Mark() - before, c.sent ? 1u : 0u) << c.address;
    }
}

TEST_F(NetManagerTest, RequestsRefuseEmptyCallbacksAndMissingLogins) {
    EXPECT_FALSE(Net()->Register(nullptr));
    EXPECT_FALSE(Net()->Login([](bool, NetManager::sSelfUserInfo*) {})) << "no uid and key yet";
    EXPECT_FALSE(Net()->GetKey([](bool, std::string) {})) << "no uid yet";
    EXPECT_EQ(net_test::Mark(), 0u);
    // Events need no login: before one, the body carries userID 0, and NET_EVENT_COUNT travels as
    // type 1.
    EXPECT_TRUE(Net()->sendEvent(NET_EVENT_COUNT, "ClickNum", "1"));
    EXPECT_EQ(SentRequests("common/event")[0].json, R"({"userID":0,"type":1,"key":"ClickNum","value":"1"})");

    // Setting uid and key is a local step that sends nothing; from here GetOtherData puts both
    // ahead of its own fields.
    Login("uid-9", "key-9");
    ASSERT_TRUE(Net()->GetOtherData(5, true, [](bool, NetManager::sOtherUserInfo*) {}));
    ASSERT_TRUE(Net()->GetKey([](bool, std::string) {}));
    EXPECT_EQ(SentRequests("user/getOtherData")[0].json,
              R"({"uid":"uid-9","key":"key-9","otherID":5,"isBase":true})");
    EXPECT_EQ(SentRequests("user/getKey")[0].json, R"({"uid":"uid-9"})")
        << "the key request sends the uid only";
    EXPECT_TRUE(SentRequests("user/getKey")[0].digestOk);
}

TEST_F(NetManagerTest, ServerClockRunsOnForTenMinutesAfterAReply) {
    SaveDataCenter::GetInstance()->GetGlobalData(false)->m_llServerTime = 5000;
    SetFile("Config/ClientConfig.xml",
            R"(<root><ServerAddress value="http://127.0.0.1:9/gildmere/"/></root>)");
    ASSERT_TRUE(Net()->Create());
    EXPECT_EQ(Net()->GetTime(), 5000) << "the saved time until the first reply";
    ReplyLast("common/getTime", R"({"retCode":0,"date":1000000})");
    EXPECT_EQ(Net()->GetTime(), 1000000);
    EXPECT_EQ(SaveDataCenter::GetInstance()->GetGlobalData(true)->m_llServerTime, 1000000);
    // The time is the last server date plus the wall time since, held at 600 s: 1000000 + 100
    // here, then 700 s after the reply it stops at 1000600 instead of 1000700.
    engine::Clock::advanceWallTimeForTest(100);
    EXPECT_EQ(Net()->GetTime(), 1000100);
    engine::Clock::advanceWallTimeForTest(600);
    EXPECT_EQ(Net()->GetTime(), 1000600);

    Net()->UpdateTime(0);
    // Return code 0 is not enough: without a date the reply counts as failed, and the old base and
    // its ten-minute limit stay in force.
    ReplyLast("common/getTime", R"({"retCode":0})");
    EXPECT_EQ(Net()->GetRetCode(), NET_RET_DECRYPT_FAIL);
    EXPECT_EQ(Net()->GetErrorMsg(), "no date");
    EXPECT_EQ(Net()->GetTime(), 1000600) << "a reply without a date leaves the clock";
}

TEST_F(NetManagerTest, ForegroundRefreshesTheTimeOncePerFiveMinutes) {
    SetFile("Config/ClientConfig.xml",
            R"(<root><ServerAddress value="http://127.0.0.1:9/gildmere/"/></root>)");
    Net()->OnEnterForeground();
    EXPECT_EQ(SentRequests("common/getTime").size(), 0u) << "not before Create";
    ASSERT_TRUE(Net()->Create());
    // Two requests so far: Create's own and this first foreground, which does not wait. The five
    // minutes run from here, so 299 s later nothing is sent and at exactly 300 s the third goes
    // out.
    Net()->OnEnterForeground();
    engine::Clock::advanceWallTimeForTest(299);
    Net()->OnEnterForeground();
    EXPECT_EQ(SentRequests("common/getTime").size(), 2u);
    engine::Clock::advanceWallTimeForTest(1);
    Net()->OnEnterForeground();
    EXPECT_EQ(SentRequests("common/getTime").size(), 3u);
}

TEST_F(NetManagerTest, ParseDateTimeWantsFiveNumbers) {
    // The fields weigh 365 days, a day, an hour, a minute and a second, without any calendar. The
    // first product alone is 63608112000, hence the LL to keep the sum in 64 bits.
    EXPECT_EQ(NetManager::ParseDateTime("2017-5-3-10-20"),
              2017LL * 31536000 + 5 * 86400 + 3 * 3600 + 10 * 60 + 20);
    EXPECT_EQ(NetManager::ParseDateTime("0-0-0-0-1700000000"), 1700000000) << "the loopback server's form";
    EXPECT_EQ(NetManager::ParseDateTime("2017-5-3"), 0);
}

TEST_F(NetManagerTest, ReplyRecordsAndTheUserCache) {
    Login();
    NetManager::sSelfUserInfo self;
    ASSERT_TRUE(Net()->Login([&](bool ok, NetManager::sSelfUserInfo* info) {
        ASSERT_TRUE(ok);
        self = *info;
    }));
    ReplyLast("user/login",
              R"({"retCode":0,"id":12,"name":"Ann","likenum":3,"invitenum":2,"inviteid":4,"data":"d",)"
              R"("updatetime":"0-0-0-0-99"})");
    EXPECT_EQ(self.m_nID, 12);
    EXPECT_EQ(self.m_strName, "Ann");
    EXPECT_EQ(self.m_nLikeNum, 3);
    EXPECT_EQ(self.m_nInviteID, 4);
    EXPECT_EQ(self.m_llUpdateTime, 99);

    std::vector<int> ids;
    int invites = -1;
    ASSERT_TRUE(Net()->GetFriendList([&](bool ok, int n, std::vector<int>* list) {
        EXPECT_TRUE(ok);
        invites = n;
        ids = *list;
    }));
    // The path is matched as the client sends it, spelling included; with another spelling
    // ReplyLast would find no request and fail.
    ReplyLast("friend/getFirendInfo", R"({"retCode":0,"invitenum":6})");
    EXPECT_EQ(invites, 6);
    EXPECT_TRUE(ids.empty()) << "no list is an empty list";

    // A rank reply hands over the ids and also puts the records into the cache that
    // GetOtherData(id) reads. The dps of 9000000000 does not fit 32 bits, so a narrowed field
    // would show.
    ASSERT_TRUE(Net()->GetRank(0, 9, [&](bool, int, std::vector<int>* list) { ids = *list; }));
    ReplyLast("rank/get", R"({"retCode":0,"selfRank":1,"randList":[{"id":31,"name":"B","dps":9000000000}]})");
    EXPECT_EQ(ids, std::vector<int>{31});
    ASSERT_NE(Net()->GetOtherData(31), nullptr);
    EXPECT_EQ(Net()->GetOtherData(31)->m_llDps, 9000000000LL);
    EXPECT_EQ(Net()->GetOtherData(0), nullptr);
    EXPECT_EQ(Net()->GetOtherData(-1), nullptr);

    int likes = -1;
    ASSERT_TRUE(Net()->Like(31, [&](bool ok, int n, int, int) { likes = ok ? n : -2; }));
    ReplyLast("like/like", R"({"retCode":0,"likeNum":8,"prizeType":0,"prizeNum":1})");
    EXPECT_EQ(likes, 8);
    EXPECT_EQ(Net()->GetOtherData(31)->m_nLikeNum, 8) << "the cached record takes the new like count";
}

TEST_F(NetManagerTest, LikeCooldownOnlyForCodeTwo) {
    Login();
    // A cooldown of 0 sent with code 2 becomes a whole day, 86400 s, while a missing one stays 0.
    // With another code the field is ignored, as the 120 beside code 5 shows.
    const struct {
        const char* reply;
        int cooldown;
    } cases[] = {
        {R"({"retCode":2,"cooldown":0})", 86400},
        {R"({"retCode":2,"cooldown":120})", 120},
        {R"({"retCode":2})", 0},
        {R"({"retCode":5,"cooldown":120})", 0},
    };
    for (const auto& c : cases) {
        int cooldown = -1;
        ASSERT_TRUE(Net()->Like(3, [&](bool ok, int, int value, int) {
            EXPECT_FALSE(ok);
            cooldown = value;
        }));
        ReplyLast("like/like", c.reply);
        EXPECT_EQ(cooldown, c.cooldown) << c.reply;
    }
    int cooldown = -1;
    ASSERT_TRUE(Net()->Like(3, [&](bool, int, int value, int) { cooldown = value; }));
    net_test::Fake()->fail(SentRequests("like/like").back().index, "refused");
    Deliver();
    EXPECT_EQ(cooldown, 0) << "no response: the last code 2 is not believed";
}

TEST_F(NetManagerTest, KeyReplyWithoutKeyFailsAndAKeyIsStored) {
    Login();
    // Starts true so that a callback that never runs fails the check below.
    bool ok = true;
    ASSERT_TRUE(Net()->GetKey([&](bool result, std::string) { ok = result; }));
    ReplyLast("user/getKey", R"({"retCode":0})");
    EXPECT_FALSE(ok);
    std::string key;
    ASSERT_TRUE(Net()->GetKey([&](bool result, std::string value) { key = result ? value : "?"; }));
    ReplyLast("user/getKey", R"({"retCode":0,"key":"new-key"})");
    EXPECT_EQ(key, "new-key");
    EXPECT_EQ(SaveDataCenter::GetInstance()->GetAccountInfo()->m_strKey, "new-key");
}

TEST_F(NetManagerTest, DamagedHeartbeatGrantsNothing) {
    Login();
    int calls = 0;
    bool ok = true;
    ASSERT_TRUE(Net()->BeatHeart([&](bool result, auto*, auto*) {
        ++calls;
        ok = result;
    }));
    std::string body = net_test::SealReply(R"({"retCode":0,"staticeventlst":[{"type":1,"param":"999"}]})");
    // Changes one character of the sealed text whatever it was: always writing A would leave a
    // body that already has A there undamaged.
    body[40] = body[40] == 'A' ? 'B' : 'A';
    // Status 200 makes the exchange itself succeed, so the failure has to come from opening the
    // body; the callback is still told, once.
    net_test::Fake()->respond(SentRequests("user/beatheart").back().index, 200, body);
    Deliver();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
}

}  // namespace

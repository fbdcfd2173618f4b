/*
 * Checks what the server's demo players offer: a ranked set of worlds with readable saves, a
 * welcome for newcomers and pictures for social ids. The fixture seeds a fresh server, so the demo
 * players hold the ids from 1 to kCount and a player registered later comes after them. Most
 * requests go straight to the server object as a logged-in player; the picture test starts the
 * HTTP side, since pictures are fetched by address.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <httplib.h>
#include <png.h>
#include <rapidjson/document.h>

#include "demo_players.h"
#include "online/client_manager.h"
#include "server_test_base.h"

namespace {

// The server seeded with the demo players.
class DemoPlayersTest : public ServerTestBase {
protected:
    void SetUp() override {
        ServerTestBase::SetUp();
        ASSERT_TRUE(DemoPlayers::Seed(server));
    }
};

TEST_F(DemoPlayersTest, TwelveWorldsAddedOnceWithIncomesAndSaves) {
    // SetUp has already seeded this server, so here the call must report false.
    EXPECT_FALSE(DemoPlayers::Seed(server)) << "a second seeding adds nothing";
    std::set<int> towerKinds;
    // Starts above any income, so the first player passes the comparison and sets the bound for
    // the next.
    int64_t lastDps = INT64_MAX;
    for (int64_t id = 1; id <= DemoPlayers::kCount; ++id) {
        ServerStore::sPlayer demo;
        ASSERT_TRUE(server.GetPlayer(id, demo)) << id;
        EXPECT_FALSE(demo.name.empty());
        EXPECT_GE(demo.dps, 100);
        EXPECT_LE(demo.dps, 50000);
        EXPECT_LT(demo.dps, lastDps) << "demo 1 the richest, each next one poorer";
        lastDps = demo.dps;
        sGlobalData record;
        std::map<int, sTowerSaveInfo> towers;
        // The save is read with the game's own parser, so a seed in a format the game cannot load
        // fails here. The income inside must also equal the one the server ranks by.
        ASSERT_TRUE(ClientManager::GetInstance()->ParseGlobalData(demo.data, record, towers)) << id;
        EXPECT_EQ(record.m_llMaxDps, demo.dps);
        EXPECT_FALSE(towers.empty());
        // The division drops the last two digits of the tower's id: 405, for example, would count
        // as kind 4.
        for (const auto& placed : towers) towerKinds.insert(placed.second.m_nTowerID / 100);
    }
    ServerStore::sPlayer none;
    // The id after the last demo player is free, so the seeding added no one else.
    EXPECT_FALSE(server.GetPlayer(DemoPlayers::kCount + 1, none));
    EXPECT_EQ(towerKinds, (std::set<int>{1, 2, 4, 5})) << "general, stalk, lightning and cannon towers";
}

TEST_F(DemoPlayersTest, EveryNewcomerGetsFriendsLikesAndStorages) {
    // The second newcomer must find the same as the first: greeting one player may not use up what
    // the next one gets.
    for (int round = 0; round < 2; ++round) {
        const GameServer::sLogin me = Register();
        rapidjson::Document friends = As(me, "friend/getFirendInfo");
        // The size is asserted before the entries are read, because indexing past the end of a
        // rapidjson array is not allowed.
        ASSERT_EQ(friends["friendlist"].Size(), 5u) << "round " << round;
        for (rapidjson::SizeType i = 0; i < 5; ++i)
            EXPECT_EQ(friends["friendlist"][i]["id"].GetInt64(), i + 1);

        rapidjson::Document beat = As(me, "user/beatheart");
        std::vector<std::string> events;
        for (const auto& event : beat["eventlst"].GetArray())
            events.push_back(std::to_string(event["type"].GetInt()) + ":" + event["param"].GetString());
        // An entry is the event's type and its param. Type 1 names the five friends, ids 1 to 5;
        // type 3 brings likes from players 6, 7 and 8, numbered 1 to 3, in line with the likeNum
        // of 3 below.
        EXPECT_EQ(events,
                  (std::vector<std::string>{"1:1", "1:2", "1:3", "1:4", "1:5", "3:6,1", "3:7,2", "3:8,3"}));
        rapidjson::Document likes = As(me, "like/getLike", R"("start":0,"end":9)");
        EXPECT_EQ(likes["likeNum"].GetInt(), 3);
        EXPECT_EQ(likes["likeList"].Size(), 3u);

        // A steal from demo 1 leaves 81, the next newcomer finds 90 again; storages do not grow with time.
        EXPECT_EQ(As(me, "steal/getOther", R"("otherID":1)")["getnum"].GetInt(), 90);
        EXPECT_EQ(As(me, "steal/getOther", R"("otherID":2)")["getnum"].GetInt(), 70);
        // A thief takes a tenth: 9 of the 90, which leaves 81.
        rapidjson::Document steal = As(me, "steal/steal", R"("stealid":1)");
        EXPECT_EQ(steal["stealNum"].GetInt(), 9);
        EXPECT_EQ(steal["getnum"].GetInt(), 81);
        // An hour is long enough for growth to show, so the unchanged 81 proves that this storage
        // stands still.
        server.AdvanceClock(3600);
        EXPECT_EQ(As(me, "steal/getOther", R"("otherID":1)")["getnum"].GetInt(), 81);
        // A newcomer without a save ranks behind the twelve demo players: 13th in the first round,
        // 14th in the second, behind the earlier newcomer.
        EXPECT_EQ(As(me, "rank/get", R"("start":0,"end":19)")["selfRank"].GetInt(), 13 + round);
        // Pages count from 1 as the game asks: 1 to 2 are the first two.
        struct Page {
            const char* path;
            const char* list;
            int64_t first;
        };
        // The ranking begins with player 1, the richest. The likes begin with player 6, the first
        // of the three who liked the newcomer.
        for (const Page& page : {Page{"rank/get", "randList", 1}, Page{"like/getLike", "likeList", 6}}) {
            rapidjson::Document reply = As(me, page.path, R"("start":1,"end":2)");
            ASSERT_EQ(reply[page.list].Size(), 2u) << page.path;
            EXPECT_EQ(reply[page.list][0]["id"].GetInt64(), page.first) << page.path;
        }
    }
}

// The size of a PNG picture, 0 x 0 when the bytes are no PNG.
struct sPngInfo {
    // The zeros are what a failed read returns.
    unsigned width = 0, height = 0;
};
sPngInfo ReadPng(const std::string& bytes) {
    png_image image{};
    // libpng's simplified interface wants the version filled in before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    // The header has been read by now. Freeing releases libpng's own state, while width and height
    // remain in the struct.
    png_image_free(&image);
    return {image.width, image.height};
}

TEST_F(DemoPlayersTest, PicturesOnlyForTheSeededSocialIds) {
    // Port 0 lets the system choose a free one, so parallel runs do not collide; the address and
    // the client below use the number returned.
    const int port = server.Start(0);
    ASSERT_GT(port, 0);
    EXPECT_EQ(server.GetPictureAddress(), "http://127.0.0.1:" + std::to_string(port) + "/social/");
    httplib::Client client("127.0.0.1", port);
    std::map<std::string, std::string> pictures;
    for (int64_t id = 1; id <= DemoPlayers::kCount; ++id) {
        ServerStore::sPlayer demo;
        server.GetPlayer(id, demo);
        // Players without a social id have no picture address to ask for.
        if (demo.fbid.empty()) continue;
        auto reply = client.Get("/social/" + demo.fbid + "/picture?type=large&width=100&height=100");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200) << demo.fbid;
        EXPECT_EQ(reply->get_header_value("Content-Type"), "image/png");
        const sPngInfo info = ReadPng(reply->body);
        EXPECT_EQ(info.width, 100u);
        EXPECT_EQ(info.height, 100u);
        // Keyed by social id, so two players sharing one would leave fewer than the three entries
        // expected below.
        pictures[demo.fbid] = reply->body;
    }
    ASSERT_EQ(pictures.size(), 3u) << "three demo players have social ids";
    EXPECT_NE(pictures.begin()->second, pictures.rbegin()->second) << "each id its own picture";

    // A social id bound by a player (not seeded), an unknown one, and ones outside the id alphabet.
    const GameServer::sLogin me = Register();
    // Binding makes fb-7 a social id known to the server. The 404 below then shows that being
    // known is not enough: the id must belong to a seeded player.
    ASSERT_EQ(Code(As(me, "user/bindFb",
                      R"("fbid":"fb-7","fbtoken":")" + GameServer::MakeSocialToken("fb-7") + "\"")),
              0);
    // %2F decodes to a slash inside the id, and the last path has an empty id. Both must end in a
    // plain 404.
    for (const char* path :
         {"/social/fb-7/picture", "/social/nobody/picture", "/social/a%2Fb/picture", "/social//picture"}) {
        auto reply = client.Get(std::string(path) + "?type=large&width=100&height=100");
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 404) << path;
    }
    server.Stop();
}

}  // namespace

// The host's stand-in social network, through the game's social bridge.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../game/game_fixture.h"
#include "engine/testing/test_support.h"
#include "fake_java_side.h"
#include "game_server.h"
#include "online/social_manager.h"

namespace {

using Strings = std::vector<std::string>;

// Requests made through SocialManager are answered later, so each test asks first, calls Answer
// and only then checks the callbacks.
class FakeJavaSocialTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::testing::runEmptyScene();
        std::string error;
        side = std::make_unique<FakeJavaSide>(FakeJavaSide::Store::ACCEPT, FakeJavaSide::Ads::WATCH, javaLog);
        ASSERT_TRUE(side->install(error)) << error;
    }
    void TearDown() override {
        side.reset();  // its thread ends before the fake VM forgets its methods
        std::remove(javaLog.c_str());
        GameFixture::TearDown();
    }
    // Half a second of game time: the Java side answers, the game thread hears it.
    void Answer() {
        now += 0.5;
        // advance takes the running total of game time, not the length of the step, so now may
        // only grow.
        side->advance(now);
        engine::testing::step();
    }

    // The process id keeps test processes running side by side from writing to the same log.
    const std::string javaLog = ::testing::TempDir() + "social_java_" + std::to_string(getpid()) + ".jsonl";
    std::unique_ptr<FakeJavaSide> side;
    double now = 0;
};

TEST_F(FakeJavaSocialTest, LogsInAsAStandInTheServerTakesAndGrantsEveryAction) {
    SocialManager* social = SocialManager::GetInstance();
    EXPECT_EQ(social->GetFacebookUserID(), "") << "nobody logged in at the start";
    std::vector<std::string> heard;
    // The callbacks run during Answer and hold heard by reference, so it must outlive them; what
    // is kept as a bare pointer, which suits the string literals passed here.
    auto hear = [&heard](const char* what) {
        return [&heard, what](int code) { heard.push_back(std::string(what) + "=" + std::to_string(code)); };
    };
    social->FacebookLogin(hear("login"));
    Answer();
    EXPECT_EQ(social->GetFacebookUserID(), "fb-host");
    const std::string token = social->GetFacebookUserAccessToken();
    EXPECT_EQ(token, GameServer::MakeSocialToken("fb-host"));

    social->ShareLinkToFacebook("a", "b", "c", hear("share"));
    social->InviteFacebookFriend("pic", "", hear("invite"));
    social->DeleteAllFacebookFriendRequest(hear("delete"));
    Answer();
    // Both start at values the callback has to change, so a callback that never ran would fail the
    // checks.
    int requests = -1;
    bool lists = true;
    social->GetAppFacebookAppRequest([&](int code, int count, Strings* a, Strings*, Strings*) {
        requests = code * 100 + count;
        lists = a != nullptr;
    });
    Answer();
    EXPECT_EQ(requests, 0) << "code 0, no invitations";
    EXPECT_FALSE(lists);
    social->DeleteCurFacebookUserToken(hear("token"));
    Answer();
    // One Answer serves the three requests made together, and their callbacks run in the order of
    // asking.
    EXPECT_EQ(heard, (std::vector<std::string>{"login=1", "share=1", "invite=1", "delete=1", "token=1"}));
    EXPECT_EQ(social->GetFacebookUserID(), "") << "the deleted token logs out";

    std::ifstream file(javaLog);
    std::ostringstream lines;
    lines << file.rdbuf();
    // The logged arguments stand in the reverse order of the call: "pic" was passed first and
    // comes last.
    EXPECT_NE(lines.str().find(R"({"call":"InviteFacebookFriend","class":"org/kestrel/cpp/FaceBookManager",)"
                               R"("args":["","pic"]})"),
              std::string::npos);
    EXPECT_NE(lines.str().find(R"({"answer":"onFacebookLoginResult")"), std::string::npos);
    // The token was copied before its deletion, so the whole log, including the login answer, can
    // be searched for it.
    EXPECT_EQ(lines.str().find(token), std::string::npos) << "the token never reaches the Java log";
}

}  // namespace

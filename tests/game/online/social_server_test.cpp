/*
 * Runs the invitation walk of SocialManager against the test server, with the Java side replaced
 * by lambdas registered in SetUp. CheckFacebookAppRequest leads to the faked GetAllAppRequest,
 * which hands its text straight to the native callback; the walk then asks the server about the
 * senders and finally calls the faked delete. The member deletes counts that last call, so the
 * test waits on it as the sign that the walk is over.
 */
#include <jni.h>

#include <string>

#include "engine/jni/fake_java.h"
#include "engine/jni/java_bridge.h"
#include "online/java_natives.h"
#include "online/social_manager.h"
#include "server_test_support.h"

namespace {

using engine::FakeJava;

const char kSocial[] = "org/kestrel/cpp/FaceBookManager";

}  // namespace

// A player logged in to the social network whose invitations came from two strangers and from Ann, a
// player of the server; the Java side reports them when asked.
class SocialServerTest : public ServerGameTest {
protected:
    void SetUp() override {
        ServerGameTest::SetUp();
        FakeJava::registerStatic(kSocial, "GetFacebookLoginedUserID", "()Ljava/lang/String;",
                                 [](const auto&) { return FakeJava::Value("fb-new"); });
        FakeJava::registerStatic(kSocial, "GetAllAppRequest", "()V", [](const auto&) {
            jstring text = engine::JavaBridge::newString(FakeJava::env(),
                                                         "r1,d1,fb-stranger,r2,d2,fb-nobody,r3,d3,fb-ann");
            // The answer arrives inside the Java call that asked for it, so the native callback
            // runs before GetAllAppRequest has returned.
            Java_org_kestrel_cpp_FaceBookManager_onFacebookAppRequestResult(FakeJava::env(), nullptr, 0,
                                                                            text);
            FakeJava::env()->DeleteLocalRef(text);
            return FakeJava::Value();
        });
        FakeJava::registerStatic(kSocial, "DeleteAllAppRequest", "()V", [this](const auto&) {
            ++deletes;
            return FakeJava::Value();
        });
    }

    int deletes = 0;
};

TEST_F(SocialServerTest, TheWalkCreditsTheFirstSenderTheServerKnowsThenDeletesTheRequests) {
    const GameServer::sLogin ann = server.AddPlayer("Ann", "", 0);
    server.SetSocialID(ann.id, "fb-ann");
    StartGame();
    // A baseline taken after StartGame, so requests sent while logging in do not count towards the
    // three expected.
    const int64_t asked = server.GetRequestCount("friend/fbInviteRet");

    SocialManager::GetInstance()->CheckFacebookAppRequest(0);
    ASSERT_TRUE(Await([this] { return deletes > 0; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.GetRequestCount("friend/fbInviteRet") - asked, 3) << "codes 2, 2, then 0";
    EXPECT_EQ(deletes, 1);
    // The accepted sender is recorded on the player's own account, while the server raises Ann's
    // invitenum.
    EXPECT_EQ(Account()->m_nInviteID, ann.id);
    ServerStore::sPlayer credited;
    ASSERT_TRUE(server.GetPlayer(ann.id, credited));
    EXPECT_EQ(credited.invitenum, 1);
    EXPECT_TRUE(logCapture.contains("----FBInviteRet falied: 2"));

    SocialManager::GetInstance()->CheckFacebookAppRequest(0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.GetRequestCount("friend/fbInviteRet") - asked, 3) << "credited once: nothing more asked";
}

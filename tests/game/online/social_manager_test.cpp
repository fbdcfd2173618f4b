/*
 * Checks the bridge between the game and the Java social-network class in both directions. Calls
 * go out to a fake Java side that records them; the tests then call the exported native functions
 * as Java would, and the answers wait for the next frame before they reach the callbacks. The
 * credit walk joins both fakes: the invitations come from Java, and the server's reply to one
 * sender decides whether the next is asked. SocialManager is a singleton, so sinks and senders
 * stay between the steps of a test.
 */
#include <jni.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/jni/fake_java.h"
#include "engine/jni/java_bridge.h"
#include "online/java_natives.h"
#include "online/social_manager.h"
#include "online_test_support.h"

namespace {

using engine::FakeJava;
using Strings = std::vector<std::string>;

const char kSocial[] = "org/kestrel/cpp/FaceBookManager";

// The Java methods of the social network, each answering nothing (the getters give the logged-in user).
void RegisterSocialNetwork(const std::string& userID) {
    const struct {
        const char* name;
        const char* signature;
    } methods[] = {
        {"LoginFacebook", "()V"},
        {"ShareLinkToFacebook", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
        {"NativeShare", "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"InviteFacebookFriend", "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"DeleteAppRequest", "(Ljava/lang/String;)V"},
        {"DeleteAllAppRequest", "()V"},
        {"DeleteCurUserToken", "()V"},
        {"GetAllAppRequest", "()V"},
    };
    for (const auto& m : methods)
        FakeJava::registerStatic(kSocial, m.name, m.signature, [](const auto&) { return FakeJava::Value(); });
    // The id is captured by value because the handler is called long after this function has
    // returned.
    FakeJava::registerStatic(kSocial, "GetFacebookLoginedUserID", "()Ljava/lang/String;",
                             [userID](const auto&) { return FakeJava::Value(userID); });
    FakeJava::registerStatic(kSocial, "GetFacebookLoginedUserAccessToken", "()Ljava/lang/String;",
                             [](const auto&) { return FakeJava::Value("token-of-me"); });
}

// The calls into the social network's class, as (method, text arguments).
std::vector<std::pair<std::string, Strings>> SocialCalls() {
    std::vector<std::pair<std::string, Strings>> calls;
    for (const auto& call : FakeJava::calls()) {
        // Names beginning with Get are left out, which covers the two getters and also
        // GetAllAppRequest; tests count that one with CallsOf.
        if (call.classPath != kSocial || call.method.rfind("Get", 0) == 0) continue;
        Strings args;
        for (const auto& arg : call.args) args.push_back(arg.asString());
        calls.push_back({call.method, args});
    }
    return calls;
}

// Counts by name alone over all recorded calls, so a test with several rows has to compare with an
// earlier count.
int CallsOf(const std::string& method) {
    int n = 0;
    for (const auto& call : FakeJava::calls()) n += call.method == method;
    return n;
}

// The Java side reports the invitations received.
void ReportRequests(int code, const std::string& text) {
    // Called from C++ there is no Java frame that releases local references on return, so the
    // string is deleted by hand; otherwise it would count as a live object.
    jstring requests = engine::JavaBridge::newString(FakeJava::env(), text);
    Java_org_kestrel_cpp_FaceBookManager_onFacebookAppRequestResult(FakeJava::env(), nullptr, code, requests);
    FakeJava::env()->DeleteLocalRef(requests);
}

}  // namespace

// The social-network bridge against the fake Java side and the fake server transport; the Java side's
// answers land a frame later.
class SocialManagerTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        engine::testing::runEmptyScene();
        RegisterSocialNetwork("fb-me");
    }
    static SocialManager* Social() { return SocialManager::GetInstance(); }
};

TEST_F(SocialManagerTest, CallsReachJavaWithTheirTextsAndTheGettersAnswer) {
    Social()->FacebookLogin(nullptr);
    Social()->ShareLinkToFacebook("a", "b", "c", nullptr);
    Social()->NativeShare("Hehe", "", nullptr);
    // Java takes the two texts in the opposite order: pic is passed first here and arrives second.
    Social()->InviteFacebookFriend("pic", "", nullptr);
    Social()->DeleteFacebookFriendAppRequest("r-1", nullptr);
    Social()->DeleteAllFacebookFriendRequest(nullptr);
    Social()->DeleteCurFacebookUserToken(nullptr);
    Social()->GetAppFacebookAppRequest(nullptr);  // no callback: nothing asked
    EXPECT_EQ(SocialCalls(), (std::vector<std::pair<std::string, Strings>>{
                                 {"LoginFacebook", {}},
                                 {"ShareLinkToFacebook", {"a", "b", "c"}},
                                 {"NativeShare", {"Hehe", ""}},
                                 {"InviteFacebookFriend", {"", "pic"}},
                                 {"DeleteAppRequest", {"r-1"}},
                                 {"DeleteAllAppRequest", {}},
                                 {"DeleteCurUserToken", {}},
                             }));
    EXPECT_EQ(Social()->GetFacebookUserID(), "fb-me");
    EXPECT_EQ(Social()->GetFacebookUserAccessToken(), "token-of-me");
    EXPECT_EQ(FakeJava::liveObjectCount(), 0u);
}

TEST_F(SocialManagerTest, ResultSinksHearOnceOrStay) {
    using Native = void (*)(JNIEnv*, jclass, jint);
    using Ask = std::function<void(SocialManager::ResultSink)>;
    SocialManager* s = Social();
    // The kept column tells two kinds of sink apart. Login, login state, share and invite hear one
    // answer and are dropped; the delete sinks stay and hear later answers too. Both delete
    // requests are answered through the same native function.
    const struct {
        const char* name;
        Ask ask;
        Native native;
        bool kept;
    } rows[] = {
        {"login", [s](auto cb) { s->FacebookLogin(cb); },
         Java_org_kestrel_cpp_FaceBookManager_onFacebookLoginResult, false},
        {"login state", [s](auto cb) { s->SetLoginStateChangeSink(cb); },
         Java_org_kestrel_cpp_FaceBookManager_onFacebookLoginStateChange, false},
        {"share link", [s](auto cb) { s->ShareLinkToFacebook("a", "b", "c", cb); },
         Java_org_kestrel_cpp_FaceBookManager_onFacebookShareLinkResult, false},
        {"invite", [s](auto cb) { s->InviteFacebookFriend("a", "b", cb); },
         Java_org_kestrel_cpp_FaceBookManager_onFacebookAppInviteResult, false},
        {"delete one", [s](auto cb) { s->DeleteFacebookFriendAppRequest("r", cb); },
         Java_org_kestrel_cpp_FaceBookManager_onFacebookDeleteAppRequestResult, true},
        {"delete all", [s](auto cb) { s->DeleteAllFacebookFriendRequest(cb); },
         Java_org_kestrel_cpp_FaceBookManager_onFacebookDeleteAppRequestResult, true},
        {"delete token", [s](auto cb) { s->DeleteCurFacebookUserToken(cb); },
         Java_org_kestrel_cpp_FaceBookManager_onFacebookDeleteUserTokenResult, true},
    };
    // Code 1 then 0 arrives: a sink used once ends with {1}, a kept one with {1, 0}. The first
    // sink stays empty because the second ask replaced it before an answer came.
    for (const auto& row : rows) {
        std::vector<int> first, second;
        row.ask([&first](int code) { first.push_back(code); });
        row.ask([&second](int code) { second.push_back(code); });  // replaces the first
        row.native(FakeJava::env(), nullptr, 1);
        EXPECT_TRUE(second.empty()) << row.name << ": heard on the game thread only";
        engine::testing::step();
        row.native(FakeJava::env(), nullptr, 0);
        engine::testing::step();
        EXPECT_TRUE(first.empty()) << row.name;
        EXPECT_EQ(second, row.kept ? std::vector<int>({1, 0}) : std::vector<int>({1})) << row.name;
    }

    // Here the sinks are removed between the asking and the answer, so the answers still arrive
    // but have no one to go to.
    int heard = 0;
    s->FacebookLogin([&heard](int) { ++heard; });
    s->ShareLinkToFacebook("a", "b", "c", [&heard](int) { ++heard; });
    s->InviteFacebookFriend("a", "b", [&heard](int) { ++heard; });
    s->RemoveLoginSink();
    s->RemoveShareLinkSink();
    s->RemoveFacebookInviteLinkSink();
    for (Native native : {Java_org_kestrel_cpp_FaceBookManager_onFacebookLoginResult,
                          Java_org_kestrel_cpp_FaceBookManager_onFacebookShareLinkResult,
                          Java_org_kestrel_cpp_FaceBookManager_onFacebookAppInviteResult})
        native(FakeJava::env(), nullptr, 1);
    engine::testing::step();
    EXPECT_EQ(heard, 0) << "removed sinks hear nothing";
}

TEST_F(SocialManagerTest, InvitationsArriveAsWholeTriplesAndTheLogCountsThem) {
    // The text is a flat comma list, dealt out in threes over the three lists. Seven fields give
    // two triples and the lone r3 is dropped; two fields give none. The first log line counts
    // fields (7), the second triples (2).
    const struct {
        const char* text;
        int count;
        Strings first, second, third;
        const char* logged;
    } cases[] = {
        {"", 0, {}, {}, {}, "OnFacebookAppRequestResult: 0"},
        {"r1,d1,fb-a,r2,d2,fb-b,r3",
         2,
         {"r1", "r2"},
         {"d1", "d2"},
         {"fb-a", "fb-b"},
         "OnFacebookAppRequestResult: 7"},
        {"r1,d1", 0, {}, {}, {}, "OnFacebookAppRequestResult: 2"},
    };
    for (const auto& c : cases) {
        logCapture.clear();
        int calls = 0, count = -1;
        bool lists = false;
        Strings first, second, third;
        Social()->GetAppFacebookAppRequest([&](int code, int n, Strings* a, Strings* b, Strings* t) {
            ++calls;
            EXPECT_EQ(code, 0);
            count = n;
            // With an empty text the lists come as null, so they are checked before being copied
            // out.
            lists = a && b && t;
            if (lists) first = *a, second = *b, third = *t;
        });
        ReportRequests(0, c.text);
        ReportRequests(0, c.text);  // the sink is gone after the first
        engine::testing::step();
        EXPECT_EQ(calls, 1) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
        EXPECT_EQ(lists, *c.text != '\0') << c.text << ": lists only with a text";
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
        EXPECT_EQ(third, c.third) << c.text;
        // One line for two reports: once the sink is gone a report is not even logged. The other
        // message has a 2 before its colon, so neither search finds the other.
        EXPECT_EQ(logCapture.count(c.logged), 1u) << c.text;
        EXPECT_EQ(logCapture.count("OnFacebookAppRequestResult2: " + std::to_string(c.count)),
                  *c.text ? 1u : 0u)
            << c.text;
        EXPECT_FALSE(logCapture.contains("fb-a")) << "no sender's social id in the log";
    }
    EXPECT_EQ(CallsOf("GetAllAppRequest"), 3);
}

TEST_F(SocialManagerTest, AnswersFromAnotherThreadArriveInReportOrder) {
    std::vector<int> heard;
    Social()->DeleteAllFacebookFriendRequest([&heard](int code) { heard.push_back(code); });
    std::thread java([] {
        // Not in numerical order, so sorted or merged delivery would be noticed.
        for (int code : {3, 1, 2})
            Java_org_kestrel_cpp_FaceBookManager_onFacebookDeleteAppRequestResult(FakeJava::env(), nullptr,
                                                                                  code);
    });
    // The join ends the reporting before the frame runs, so the three codes are queued by then.
    // The list needs no lock, because the callbacks write to it on the game thread.
    java.join();
    EXPECT_TRUE(heard.empty());
    engine::testing::step();
    EXPECT_EQ(heard, (std::vector<int>{3, 1, 2}));
}

TEST_F(SocialManagerTest, MissingJavaMethodsDoNothing) {
    // Takes away the methods registered in SetUp, so lookups fail from here: getters give an empty
    // text and requests neither call Java nor answer their sinks.
    FakeJava::reset();
    EXPECT_EQ(Social()->GetFacebookUserID(), "");
    EXPECT_EQ(Social()->GetFacebookUserAccessToken(), "");
    Social()->FacebookLogin([](int) { FAIL() << "no login ran"; });
    Social()->InviteFacebookFriend("pic", "", [](int) { FAIL() << "no invitation ran"; });
    Social()->DeleteCurFacebookUserToken([](int) { FAIL() << "no token deleted"; });
    Social()->GetAppFacebookAppRequest([](int, int, Strings*, Strings*, Strings*) { FAIL(); });
    // With the game login set, the missing network user is what keeps the credit request from
    // being sent.
    Login();
    Social()->CheckFacebookAppRequest(0);
    engine::testing::step();
    EXPECT_TRUE(FakeJava::calls().empty());
    EXPECT_EQ(FakeJava::liveObjectCount(), 0u);
    EXPECT_EQ(net_test::Mark(), 0u) << "not logged in to the network: no credit asked";
}

TEST_F(SocialManagerTest, AnInviterAlreadyCreditedAsksNothing) {
    // A nonzero inviter id ends the check before Java is asked, at the first index and at a later
    // one alike.
    SaveDataCenter::GetInstance()->GetAccountInfo()->m_nInviteID = 5;
    Social()->CheckFacebookAppRequest(0);
    Social()->CheckFacebookAppRequest(1);
    EXPECT_EQ(CallsOf("GetAllAppRequest"), 0);
    EXPECT_EQ(logCapture.count("----pAccountInfo->nInviteID == 5"), 2u);
}

// The server's answers to each credit request of a walk over three senders, and what the walk did.
TEST_F(SocialManagerTest, TheCreditWalkFollowsTheServersCodes) {
    // Compared by address further down, so a row has to use this very constant; a literal with the
    // same text might not match.
    const char* const kNoResponse = "none";
    // Codes 0 and 1 end the walk and delete the invitations. Code 2 moves on to the next sender,
    // and after the last one the invitations are deleted too. Another code, or no response, stops
    // the walk and keeps them.
    const struct {
        std::vector<const char*> replies;  // a result code, or no response at all
        Strings asked;                     // the senders whose credit was asked
        bool deletedAll;
    } cases[] = {
        {{"0"}, {"fb-a"}, true},
        {{"1"}, {"fb-a"}, true},
        {{"2", "2", "0"}, {"fb-a", "fb-b", "fb-c"}, true},
        {{"2", "2", "2"}, {"fb-a", "fb-b", "fb-c"}, true},
        {{"2", "7"}, {"fb-a", "fb-b"}, false},
        // After the code 2 an exchange without a response: the code left from it says nothing.
        {{"2", kNoResponse}, {"fb-a", "fb-b"}, false},
    };
    Login();
    for (const auto& c : cases) {
        logCapture.clear();
        // Requests and calls add up over the rows, so this row's are counted from here.
        const size_t mark = net_test::Mark();
        const int deletesBefore = CallsOf("DeleteAllAppRequest");
        // Index 0 makes the manager ask Java for the invitations; the report then supplies three
        // senders, and the frame sends the first credit request.
        Social()->CheckFacebookAppRequest(0);
        ReportRequests(0, "r1,d1,fb-a,r2,d2,fb-b,r3,d3,fb-c");
        engine::testing::step();
        Strings asked;
        for (const char* reply : c.replies) {
            auto sent = net_test::SentRequests("friend/fbInviteRet", mark);
            // One new request for each reply so far: the next sender is asked only after the
            // previous answer was handled.
            ASSERT_EQ(sent.size(), asked.size() + 1) << c.replies.size();
            asked.push_back(net_test::Json(sent.back().json)["fbid"].GetString());
            if (reply == kNoResponse) {
                ASSERT_TRUE(net_test::Fake()->fail(sent.back().index, "no route"));
                Deliver();
            } else {
                ReplyLast("friend/fbInviteRet", std::string("{\"retCode\":") + reply + "}");
            }
        }
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(net_test::SentRequests("friend/fbInviteRet", mark).size(), c.asked.size())
            << "no more asked";
        EXPECT_EQ(CallsOf("DeleteAllAppRequest") - deletesBefore, c.deletedAll ? 1 : 0) << c.asked.size();
        EXPECT_EQ(logCapture.count("----FBInviteRet "), 1u) << "only the first sender's reply is logged";
    }
    const size_t mark = net_test::Mark();
    // Indexes outside the list of senders, below it as well as past it, end without a request.
    Social()->CheckFacebookAppRequest(-1);
    Social()->CheckFacebookAppRequest(9);  // beyond the senders
    EXPECT_EQ(net_test::Mark(), mark);
}

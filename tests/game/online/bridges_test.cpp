/*
 * Drives the video ad, analytics and store bridges in both directions against a fake Java side.
 * For calls out to Java, a test registers the static methods that should exist, calls a manager
 * and reads the recorded calls. For answers coming back, it calls the exported native functions as
 * Java would and then steps the engine, since the managers hear of them only in a later frame. The
 * ad configuration also passes through the fake HTTP transport before it reaches Java. The call
 * log and the request list grow during a test, so a check of one round must count from a mark
 * taken before it.
 */
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "../net_test_support.h"
#include "engine/jni/fake_java.h"
#include "engine/jni/java_bridge.h"
#include "engine/testing/test_support.h"
#include "online/ad_manager.h"
#include "online/analytics_manager.h"
#include "online/iap_manager.h"
#include "online/java_natives.h"

using engine::FakeJava;

namespace {

const char kAds[] = "org/kestrel/cpp/ADManager";

// Compares the method name alone, not the class, over all calls logged so far. A call to a method
// that is not registered leaves no entry, so a count of 0 says something only when the method was
// registered before.
int CallsOf(const std::string& method) {
    int n = 0;
    for (const auto& call : FakeJava::calls()) n += call.method == method;
    return n;
}

}  // namespace

// The video, analytics and app bridges against the fake Java side; answers land a frame later.
class BridgesTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Comes after the base set-up, because that resets the engine.
        engine::testing::runEmptyScene();
    }
    // Registers the play method even when the answer is no, so that a video started in spite of it
    // would show up in the call log. A later call changes the answer for the rest of the test.
    static void CanPlay(bool can) {
        FakeJava::registerStatic(kAds, "canPlayVideoAd", "()Z",
                                 [can](const auto&) { return FakeJava::Value(can); });
        FakeJava::registerStatic(kAds, "playVideoAd", "()V", [](const auto&) { return FakeJava::Value(); });
    }
    static void VideoEnds(int watched) {
        // The class argument is null; the result number is all that is passed on.
        Java_org_kestrel_cpp_ADManager_onPlayVideoResult(FakeJava::env(), nullptr, watched);
        engine::testing::step();
    }
};

TEST_F(BridgesTest, AVideoPaysOnlyTheLastCallerAndOnlyWhenOneCanPlay) {
    ADManager* ads = ADManager::GetInstance();
    int heard = 0;
    CanPlay(false);
    // A refused caller is not remembered: the result reported next finds nobody, and Java was
    // never asked to play.
    EXPECT_FALSE(ads->PlayVideoAd([&heard](bool) { ++heard; }));
    VideoEnds(1);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(CallsOf("playVideoAd"), 0);

    CanPlay(true);
    // Without a callback the request is refused, even though a video could play now.
    EXPECT_FALSE(ads->PlayVideoAd(nullptr));
    std::vector<std::pair<int, bool>> results;
    EXPECT_TRUE(ads->PlayVideoAd([&results](bool ok) { results.push_back({1, ok}); }));
    // The second request also succeeds and takes the place of the first callback. The result then
    // goes to caller 2 alone and uses the callback up, so the report after it adds nothing and the
    // list stays at one pair.
    EXPECT_TRUE(ads->PlayVideoAd([&results](bool ok) { results.push_back({2, ok}); }));
    VideoEnds(1);
    VideoEnds(0);  // no one waits any more
    EXPECT_EQ(results, (std::vector<std::pair<int, bool>>{{2, true}}));

    ASSERT_TRUE(ads->PlayVideoAd([&results](bool ok) { results.push_back({3, ok}); }));
    // Removing the callback while the video is still out drops its result: caller 3 never appears
    // and the size stays 1.
    ads->RemoveCallback();
    VideoEnds(1);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(BridgesTest, TheServersAdConfigurationReachesJavaOnlyOnSuccess) {
    FakeJava::registerStatic(kAds, "updateConfig", "(Ljava/lang/String;)V",
                             [](const auto&) { return FakeJava::Value(); });
    const char* const kNoResponse = nullptr;
    // Only a reply with return code 0 and a config object hands anything on. The other rows lack
    // the config, carry an error code, or stand for a request that got no reply.
    const struct {
        const char* reply;
        const char* handed;  // the text Java got, or none
    } cases[] = {
        {R"({"retCode":0,"config":{"minInterval":30,"on":true}})", R"({"minInterval":30,"on":true})"},
        {R"({"retCode":0})", nullptr},
        {R"({"retCode":5,"config":{}})", nullptr},
        {kNoResponse, nullptr},
    };
    for (const auto& c : cases) {
        // Both marks are taken before the request, so each round sees its own request and its own
        // Java calls and not those of earlier rows.
        const size_t mark = net_test::Mark();
        const size_t calls = FakeJava::calls().size();
        ASSERT_TRUE(ADManager::GetInstance()->Create());  // the start-up step asks for it
        const auto sent = net_test::SentRequests("common/getAdConfig", mark);
        ASSERT_EQ(sent.size(), 1u);
        // Compared as text, so the order of the keys counts as well as their values.
        EXPECT_EQ(sent[0].json, R"({"platform":"android","channel":"orgin"})");
        if (c.reply) {
            ASSERT_TRUE(net_test::Reply(sent[0].index, c.reply));
        } else {
            // The null reply row ends in a transport failure instead of an answer.
            ASSERT_TRUE(net_test::Fake()->fail(sent[0].index, "no route"));
        }
        engine::testing::step();
        std::vector<std::string> handed;
        const auto all = FakeJava::calls();
        for (size_t i = calls; i < all.size(); ++i)
            if (all[i].method == "updateConfig") handed.push_back(all[i].args[0].asString());
        // Comparing whole lists also checks the number of calls: one on success, holding just the
        // config object and not the reply around it, and none otherwise.
        EXPECT_EQ(handed, c.handed ? std::vector<std::string>{c.handed} : std::vector<std::string>())
            << (c.reply ? c.reply : "no response");
    }
}

TEST_F(BridgesTest, MissingJavaMethodsDoNothing) {
    // Drops every registered method, also the store start-up answer that the fixture set, so each
    // call below looks for a method that is not there.
    FakeJava::reset();
    EXPECT_FALSE(ADManager::GetInstance()->GetCanPlayVideoAd());
    EXPECT_FALSE(ADManager::GetInstance()->PlayVideoAd([](bool) { FAIL() << "no video played"; }));
    AnalyticsManager::GetInstance()->putEvent("angle", "apear", "0");
    EXPECT_EQ(AnalyticsManager::GetInstance()->GetVersion(), "");
    EXPECT_EQ(AnalyticsManager::GetInstance()->GetChannel(), "");
    EXPECT_EQ(AnalyticsManager::GetInstance()->GetMetaData("KEY"), "");
    EXPECT_TRUE(FakeJava::calls().empty());
    // The Java objects made for the arguments must be released on this path too, where the call
    // itself never happens.
    EXPECT_EQ(FakeJava::liveObjectCount(), 0u);
}

TEST_F(BridgesTest, EventsReachJavaAsMapsAndTheAppTellsItsTexts) {
    FakeJava::registerStatic("org/kestrel/cpp/AnalyticsManager", "putEvent",
                             "(Ljava/lang/String;Ljava/util/Map;)V",
                             [](const auto&) { return FakeJava::Value(); });
    FakeJava::registerStatic("org/kestrel/cpp/AppActivity", "GetVersion", "()Ljava/lang/String;",
                             [](const auto&) { return FakeJava::Value("1.0.0"); });
    // Hands its argument straight back, so the text read at the end of the test shows which key
    // was passed.
    FakeJava::registerStatic("org/kestrel/cpp/AppActivity", "GetMetaData",
                             "(Ljava/lang/String;)Ljava/lang/String;",
                             [](const std::vector<FakeJava::Value>& args) { return args[0]; });
    AnalyticsManager* analytics = AnalyticsManager::GetInstance();
    // The three forms of the call end in the same Java method: a name alone sends an empty map, a
    // key and a value send a map of one pair, and a map is sent with all its pairs.
    analytics->putEvent("start");
    analytics->putEvent("angle", "apear", "0");
    analytics->putEvent("shop", {{"b", "2"}, {"a", "1"}});
    std::vector<std::pair<std::string, FakeJava::StringMap>> sent;
    for (const auto& call : FakeJava::calls())
        if (call.method == "putEvent") sent.push_back({call.args[0].asString(), call.args[1].asMap()});
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, FakeJava::StringMap>>{
                        {"start", {}}, {"angle", {{"apear", "0"}}}, {"shop", {{"a", "1"}, {"b", "2"}}}}));
    EXPECT_EQ(FakeJava::liveObjectCount(), 0u);
    EXPECT_EQ(analytics->GetVersion(), "1.0.0");
    EXPECT_EQ(analytics->GetMetaData("CHANNEL"), "CHANNEL");
}

TEST_F(BridgesTest, AnswersFromAnotherThreadArriveInReportOrder) {
    std::thread java([] {
        // A JNI environment belongs to one thread, so the thread gets its own here instead of
        // using one from outside.
        JNIEnv* env = FakeJava::env();
        for (const char* price : {"$1", "$2", "$3"}) {
            jstring id = engine::JavaBridge::newString(env, "gold"),
                    text = engine::JavaBridge::newString(env, price),
                    none = engine::JavaBridge::newString(env, "");
            Java_org_kestrel_cpp_IAPManager_productInfoResult(env, nullptr, id, text, none, none);
            // Local references are otherwise freed when a native method returns to Java, which
            // does not happen in this loop, so each round deletes its own.
            for (jstring s : {id, text, none}) env->DeleteLocalRef(s);
        }
    });
    // After the join all three reports have been made, yet the product is still unknown: they wait
    // for the game thread's next frame.
    java.join();
    EXPECT_EQ(IAPManager::GetInstance()->GetProductInfo("gold"), nullptr) << "handled on the game thread";
    engine::testing::step();
    ASSERT_NE(IAPManager::GetInstance()->GetProductInfo("gold"), nullptr);
    // All three reports are for the same id and each overwrites the price, so "$3" at the end
    // shows that the last one made was also the last one handled.
    EXPECT_EQ(IAPManager::GetInstance()->GetProductInfo("gold")->m_strPrice, "$3");
}

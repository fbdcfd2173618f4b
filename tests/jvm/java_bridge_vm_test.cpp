/*
 * Drives the game's ads, store, analytics and social managers through JavaBridge into a real Java
 * VM and checks what arrives on either side. A call goes out on the test's thread; where Java
 * answers later, it does so from its own thread through the game's natives, and the result waits
 * until the game thread takes a step. Tests therefore start a call, run AwaitAnswers and then look
 * at the results. The fixture resets the Java side and the captured VM output before a test, and
 * afterwards searches that output for JNI warnings.
 */
#include <jni.h>

#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../game/game_fixture.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "engine/jni/java_bridge.h"
#include "engine/testing/test_support.h"
#include "java_vm_environment.h"
#include "online/ad_manager.h"
#include "online/analytics_manager.h"
#include "online/iap_manager.h"
#include "online/social_manager.h"

namespace {

using engine::JavaBridge;

const char kAnswers[] = "org/kestrel/cpp/Answers";
const char kStore[] = "org/kestrel/cpp/IAPManager";
const char kApp[] = "org/kestrel/cpp/AppActivity";
const char kAnalytics[] = "org/kestrel/cpp/AnalyticsManager";
const char kSocial[] = "org/kestrel/cpp/FaceBookManager";
const char kTextGetter[] = "()Ljava/lang/String;";

std::string JavaText(const char* classPath, const char* method) {
    return JavaBridge::callStaticString(classPath, method, kTextGetter);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // An empty text gives no lines, and a newline at the end adds no empty one. Consumed relies on
    // this to count 0 records, while a caller that takes back() needs at least one line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool ExceptionPending() {
    JNIEnv* env = JavaBridge::getEnv();
    // A thread without a JNIEnv counts as having nothing pending.
    return env && env->ExceptionCheck();
}

}  // namespace

// The game's Java bridges against a real Java VM running the stand-in classes of the phone's Java half,
// whose answers come from Java threads through the game's exported natives.
class JavaVmBridgeTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(JavaVmEnvironment::Vm(), nullptr);
        // The bridge needs the VM before the first call into Java, so this precedes the reset.
        JavaBridge::setJavaVM(JavaVmEnvironment::Vm());
        JavaBridge::callStaticVoid(kAnswers, "resetAll", "()V");
        // Throws away what the VM printed up to here, the reset included, so that the search in
        // TearDown sees this test's output alone.
        JavaVmEnvironment::TakeOutput();
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
        // One product is enough for the store tests. Its param starts with 100, the number of
        // tickets a paid order adds below.
        SetFile("Config/ShopConfig.xml", R"(<root><Group unlockTowerPer="30" lockTowerPer="20" moneyPer="40"
            pointPer="10"/><Item id="2" type="2" feeId="tickets" param="100,0,Icon"/></root>)");
        ASSERT_TRUE(DataCenter::GetInstance()->Create());
        ASSERT_TRUE(SaveDataCenter::GetInstance()->Create());
        engine::testing::runEmptyScene();
    }
    void TearDown() override {
        // Answers still under way could print or reach the managers later, so they are waited for
        // before the output is searched and the fixture goes down.
        AwaitAnswers();
        EXPECT_EQ(JavaVmEnvironment::TakeOutput().find("WARNING"), std::string::npos)
            << "the VM's JNI checks found a misuse (above)";
        GameFixture::TearDown();
    }

    // Waits until every answer Java sent has run, then lets the game thread handle what they handed over.
    static void AwaitAnswers() {
        // The order matters: the wait lets the Java threads finish handing over, and the step then
        // runs the handlers. Stepping first could miss an answer. The Java side returns an empty
        // text on success and otherwise describes the failure.
        EXPECT_EQ(JavaText(kAnswers, "awaitAll"), "") << "an answer failed on its Java thread";
        engine::testing::step();
    }
    static IAPManager* Iap() { return IAPManager::GetInstance(); }
    static sGlobalData* Player() { return SaveDataCenter::GetInstance()->GetGlobalData(false); }
    // The store started, verifying with the key Java signs with.
    static void StartStore() {
        // Records are signed on the Java side, so the key to verify them is fetched from there
        // before the store starts. A failed ASSERT in this helper leaves the helper only; the
        // calling test goes on.
        Iap()->SetStorePublicKey(JavaText(kStore, "publicKey"));
        ASSERT_TRUE(Iap()->Create());
        AwaitAnswers();
        ASSERT_TRUE(Iap()->IsInitSuc());
    }
    static size_t Consumed() { return Lines(JavaText(kStore, "consumedRecords")).size(); }
};

TEST_F(JavaVmBridgeTest, TheStoreStartsAndAVideoEndsThroughAnswersFromJavaThreads) {
    ASSERT_TRUE(Iap()->Create());
    // Calls awaitAll directly, not AwaitAnswers, to look at the state after Java has answered but
    // before the game thread has stepped.
    EXPECT_EQ(JavaText(kAnswers, "awaitAll"), "");
    EXPECT_FALSE(Iap()->IsInitSuc()) << "handed to the game thread, not handled on Java's";
    engine::testing::step();
    EXPECT_TRUE(Iap()->IsInitSuc());
    const sProductInfo* product = Iap()->GetProductInfo("tickets");
    ASSERT_NE(product, nullptr);
    // The expected bytes are plain UTF-8: a euro sign and an emoji beyond the 16-bit range. JNI's
    // modified UTF-8 would spell that emoji as two surrogates in six bytes, so the match shows a
    // proper conversion.
    EXPECT_EQ(product->m_strPrice, "1,99 \xE2\x82\xAC \xF0\x9F\x98\x80");
    // The length is given because a string built from the literal alone would end at the zero: 4 +
    // 1 + 6 = 11 characters.
    EXPECT_EQ(product->m_strExtra1, std::string("zero\0inside", 11));

    bool watched = false;
    ASSERT_TRUE(ADManager::GetInstance()->PlayVideoAd([&watched](bool ok) { watched = ok; }));
    // The callback writes to a local variable, so the answer has to be handled before the test
    // returns.
    AwaitAnswers();
    EXPECT_TRUE(watched);
}

TEST_F(JavaVmBridgeTest, APurchaseJavaSignedIsGrantedOnceAndATamperedOneIsRefused) {
    StartStore();
    const int tickets = Player()->m_nTicket;
    // -1 means the callback has not run; it stores 1 for a paid order and 0 for a refused one.
    int paid = -1;
    // Pay returns at once with 2, and the outcome follows through the callback.
    ASSERT_EQ(Iap()->Pay("tickets", "normal", [&paid](bool ok) { paid = ok; }), 2);
    AwaitAnswers();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Player()->m_nTicket, tickets + 100);
    EXPECT_EQ(Consumed(), 1u);

    // Java sends the same order a second time: the tickets stay as they are, while the consumed
    // records go from 1 to 2.
    JavaBridge::callStaticVoid(kStore, "reportLastAgain", "()V");
    AwaitAnswers();
    EXPECT_EQ(Player()->m_nTicket, tickets + 100) << "one order is granted once";
    EXPECT_EQ(Consumed(), 2u) << "and consumed each time it is reported";

    JavaBridge::callStaticVoid(kStore, "tamperNextRecord", "()V");
    ASSERT_EQ(Iap()->Pay("tickets", "normal", [&paid](bool ok) { paid = ok; }), 2);
    AwaitAnswers();
    // The value was 1 from the first purchase, so 0 shows that the callback ran again and reported
    // the refusal.
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(Player()->m_nTicket, tickets + 100);
    EXPECT_EQ(Consumed(), 2u) << "a refused record is not consumed";
}

TEST_F(JavaVmBridgeTest, EventsArriveAsAJavaHashMapWithTheirPairs) {
    AnalyticsManager* analytics = AnalyticsManager::GetInstance();
    struct Case {
        std::function<void()> send;
        // The text is the event's name, the map's class and its content. A HashMap prints in its
        // own order and not in that of insertion, so "from" stands before "item" although it was
        // passed second.
        const char* received;
    } cases[] = {
        {[analytics] { analytics->putEvent("open"); }, "open java.util.HashMap {}"},
        {[analytics] { analytics->putEvent("angle", "apear", "0"); }, "angle java.util.HashMap {apear=0}"},
        {[analytics] {
             analytics->putEvent("shop", {{"item", "3"}, {"from", "tab"}});
         },
         "shop java.util.HashMap {from=tab, item=3}"},
    };
    for (const Case& c : cases) {
        c.send();
        // No wait is needed here: the event has reached Java by the time putEvent returns.
        EXPECT_EQ(JavaText(kAnalytics, "lastEvent"), c.received);
    }
}

TEST_F(JavaVmBridgeTest, SocialNetworkCallsReachJavaAndTheirResultsComeBackFromJavaThreads) {
    SocialManager* social = SocialManager::GetInstance();
    using Sink = SocialManager::ResultSink;
    // The rows depend on their order. The first logs the user in, the next three expect the id to
    // stay, and the last clears it. The invite's arguments reach Java in reverse: "pic" and an
    // empty text are recorded as "|pic".
    struct Case {
        std::function<void(Sink)> call;
        const char* javaCall;
        const char* userAfter;  // the logged-in user's id afterwards
    } cases[] = {
        {[social](Sink sink) { social->FacebookLogin(sink); }, "LoginFacebook()", "jvm-social-1"},
        {[social](Sink sink) { social->ShareLinkToFacebook("link", "title", "text", sink); },
         "ShareLinkToFacebook(link|title|text)", "jvm-social-1"},
        {[social](Sink sink) { social->InviteFacebookFriend("pic", "", sink); }, "InviteFacebookFriend(|pic)",
         "jvm-social-1"},
        {[social](Sink sink) { social->DeleteAllFacebookFriendRequest(sink); }, "DeleteAllAppRequest()",
         "jvm-social-1"},
        {[social](Sink sink) { social->DeleteCurFacebookUserToken(sink); }, "DeleteCurUserToken()", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.javaCall);
        // Starts at a value other than the expected 1, so a sink that never ran fails the check.
        int result = -1;
        c.call([&result](int code) { result = code; });
        AwaitAnswers();
        // The Java side keeps a list of its calls, so the newest line belongs to this row.
        EXPECT_EQ(Lines(JavaText(kSocial, "calls")).back(), c.javaCall);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(social->GetFacebookUserID(), c.userAfter);
    }

    // The text is read in groups of three. Seven fields make two whole groups, and the lone "r3"
    // is dropped, hence a count of 2 with the senders s1 and s2.
    JavaBridge::callStaticVoid(kSocial, "setAppRequests", "(Ljava/lang/String;)V",
                               std::string("r1,d1,s1,r2,d2,s2,r3"));
    int count = -1;
    std::vector<std::string> senders;
    social->GetAppFacebookAppRequest([&](int code, int n, std::vector<std::string>*,
                                         std::vector<std::string>*, std::vector<std::string>* third) {
        // Success is code 0 here, unlike the 1 of the calls above. A failure becomes -2, to tell
        // it from the -1 of a sink that never ran.
        count = code == 0 ? n : -2;
        // The list is copied while the sink runs, so the checks below do not depend on how long
        // the pointer stays valid.
        if (third) senders = *third;
    });
    AwaitAnswers();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(senders, (std::vector<std::string>{"s1", "s2"}));
}

TEST_F(JavaVmBridgeTest, TextsWithAnEmojiOrAZeroCharacterMakeTheRoundTrip) {
    // Texts with a zero inside are built with their length, or they would end there. The last one
    // has 2 + 1 + 4 + 1 = 8 bytes and should reach Java as four code points, its emoji being one
    // and not two surrogates.
    struct Case {
        std::string text;
        const char* codePoints;  // as Java sees them
    } cases[] = {
        {"plain", "70 6c 61 69 6e"},
        {std::string("a\0b", 3), "61 0 62"},
        {"\xF0\x9F\x98\x80", "1f600"},
        {std::string("\xC3\xA9\0\xF0\x9F\x8E\x89!", 8), "e9 0 1f389 21"},
    };
    for (const Case& c : cases) {
        // Both directions are checked. Equal texts alone could hide two conversion errors that
        // cancel out, so the code points Java saw are compared as well.
        EXPECT_EQ(AnalyticsManager::GetInstance()->GetMetaData(c.text), c.text) << c.codePoints;
        EXPECT_EQ(JavaText(kApp, "lastCodePoints"), c.codePoints);
    }
}

TEST_F(JavaVmBridgeTest, AMissingMethodANullOrAThrownExceptionLeavesNothingPending) {
    AnalyticsManager* analytics = AnalyticsManager::GetInstance();
    // The texts "null" and "throw" make the Java side return null or throw. In the wrong-signature
    // row the method exists but returns a text; a JNI lookup includes the return type, so asking
    // for a boolean finds nothing and yields false.
    struct Case {
        const char* what;
        std::function<std::string()> call;
        const char* result;
    } cases[] = {
        {"missing class",
         [] {
             return JavaBridge::callStaticString("org/kestrel/cpp/NoSuchClass", "GetChannel", kTextGetter);
         },
         ""},
        {"missing method", [] { return JavaBridge::callStaticString(kApp, "GetNothing", kTextGetter); }, ""},
        {"wrong signature",
         [] { return std::string(JavaBridge::callStaticBool(kApp, "GetChannel", "()Z") ? "true" : "false"); },
         "false"},
        {"a null text", [analytics] { return analytics->GetMetaData("null"); }, ""},
        {"thrown by a getter", [analytics] { return analytics->GetMetaData("throw"); }, ""},
        {"thrown by an action",
         [analytics] {
             analytics->putEvent("throw");
             return std::string();
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), c.result);
        // With an exception pending, most further JNI calls are not allowed, so the failed call
        // must clear it before it returns. The next line then makes a real call to prove it.
        EXPECT_FALSE(ExceptionPending());
        EXPECT_EQ(analytics->GetChannel(), "jvm") << "the next call works";
    }
}

TEST_F(JavaVmBridgeTest, EveryCallReleasesItsLocalReferences) {
    AnalyticsManager* analytics = AnalyticsManager::GetInstance();
    SocialManager* social = SocialManager::GetInstance();
    // The failing calls are in the list on purpose: a null result, an exception or a missing
    // method leaves the bridge early, where a release is easily skipped.
    const std::function<void()> calls[] = {
        [analytics] { analytics->putEvent("open"); },
        [analytics] {
            analytics->putEvent("shop", {{"item", "3"}, {"from", "tab"}});
        },
        [analytics] { analytics->putEvent("throw"); },
        [analytics] { analytics->GetMetaData("name"); },
        [analytics] { analytics->GetMetaData("null"); },
        [analytics] { analytics->GetMetaData("throw"); },
        [analytics] { analytics->GetVersion(); },
        [] { ADManager::GetInstance()->GetCanPlayVideoAd(); },
        [social] { social->GetFacebookUserAccessToken(); },
        [social] { social->NativeShare("a", "b", nullptr); },
        [] { JavaBridge::callStaticString("org/kestrel/cpp/NoSuchClass", "GetChannel", kTextGetter); },
        [] { JavaBridge::callStaticVoid(kApp, "GetNothing", "()V"); },
    };
    // In a local frame of 16 the VM's check warns once about 48 references are alive in it (it allows 32
    // over the frame's size): each call made 64 times shows one that leaves a reference behind.
    JNIEnv* env = JavaBridge::getEnv();
    ASSERT_EQ(env->PushLocalFrame(16), JNI_OK);
    // The warning comes at about 16 + 32 = 48 live references. One left per call makes 64 after
    // all rounds, enough to trigger it even if a single entry is at fault.
    for (int round = 0; round < 64; ++round)
        for (const auto& call : calls) call();
    // Popping frees whatever is still in the frame, so a leftover does not burden later tests;
    // null means that no reference is carried out.
    env->PopLocalFrame(nullptr);
    EXPECT_EQ(JavaVmEnvironment::TakeOutput().find("exceeds capacity"), std::string::npos)
        << "a call left a local reference behind";
}

TEST_F(JavaVmBridgeTest, ANativeThreadIsAttachedForItsCallsAndDetachedWhenItEnds) {
    // Starts as JNI_OK, so JNI_EDETACHED can come only from the worker's own query.
    jint before = JNI_OK;
    std::string channel, javaName;
    std::thread worker([&] {
        JNIEnv* env = nullptr;
        // GetEnv reports the state without attaching, so it has to come before the first bridge
        // call, which attaches the thread.
        before = JavaVmEnvironment::Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
        channel = AnalyticsManager::GetInstance()->GetChannel();
        javaName = JavaText(kApp, "currentThreadName");
    });
    // The thread's end is what triggers the detaching, so the check for a live thread must follow
    // the join. The join also makes the worker's results readable here.
    worker.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(channel, "jvm");
    ASSERT_FALSE(javaName.empty());
    // The two names must differ, or the check below would ask about the test's own thread, which
    // is alive.
    EXPECT_NE(javaName, JavaText(kApp, "currentThreadName"));
    EXPECT_FALSE(JavaBridge::callStaticBool(kApp, "isThreadAlive", "(Ljava/lang/String;)Z", javaName))
        << "the thread left the VM when it ended";
}

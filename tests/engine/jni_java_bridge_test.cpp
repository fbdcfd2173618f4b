/*
 * Checks JavaBridge, which calls static Java methods and converts text, against an in-process fake
 * of the Java side. A test registers the methods the fake should know, calls them through the
 * bridge, and compares the arguments received, the recorded calls and the converted results. The
 * fake is reset around each test. Tests that create Java objects themselves must delete their
 * local references, because the teardown fails on leftovers.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/jni/fake_java.h"
#include "engine/jni/java_bridge.h"

using engine::FakeJava;
using engine::JavaBridge;
using Value = FakeJava::Value;

namespace {

constexpr const char* kStore = "org/kestrel/cpp/IAPManager";
constexpr const char* kActivity = "org/kestrel/cpp/AppActivity";

class JavaBridgeWithFakeJava : public ::testing::Test {
protected:
    void SetUp() override { FakeJava::reset(); }
    // The leak check has to come before the reset, which would otherwise wipe the state being
    // checked. A pending Java exception counts as a failure too.
    void TearDown() override {
        EXPECT_EQ(FakeJava::liveObjectCount(), 0u) << "a local reference was left behind";
        EXPECT_FALSE(FakeJava::env()->ExceptionCheck());
        FakeJava::reset();
    }

    // Notes the arguments of every call and answers with `result`.
    void answer(const char* classPath, const char* name, const char* signature, Value result = Value()) {
        // Calls to all methods registered this way collect in one list, in call order, so expected
        // arguments are listed in that order whatever method they went to. The default result
        // stands for a Java null or for a void method.
        FakeJava::registerStatic(classPath, name, signature, [this, result](const std::vector<Value>& args) {
            received.push_back(args);
            return result;
        });
    }

    // A java/util/HashMap filled through the JNI surface, as the game's map builder does it.
    jobject buildMap(const std::vector<std::pair<std::string, std::string>>& entries) {
        // The caller owns the returned map reference and must delete it; the references made along
        // the way are released here.
        JNIEnv* env = FakeJava::env();
        jclass mapClass = env->FindClass("java/util/HashMap");
        jmethodID init = env->GetMethodID(mapClass, "<init>", "()V");
        jmethodID put =
            env->GetMethodID(mapClass, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
        jobject map = env->NewObject(mapClass, init);
        for (const auto& entry : entries) {
            jstring key = env->NewStringUTF(entry.first.c_str());
            jstring value = env->NewStringUTF(entry.second.c_str());
            // A put on a HashMap returns the value it replaced, or null for a new key. A repeated
            // key therefore yields one more local reference, which has to be deleted or the
            // teardown check fails.
            jobject previous = env->CallObjectMethod(map, put, key, value);
            if (previous) env->DeleteLocalRef(previous);
            env->DeleteLocalRef(key);
            env->DeleteLocalRef(value);
        }
        env->DeleteLocalRef(mapClass);
        return map;
    }

    std::vector<std::vector<Value>> received;
};

}  // namespace

TEST_F(JavaBridgeWithFakeJava, RegisteredMethodsGetTheirArgumentsConverted) {
    answer(kStore, "startup", "()V");
    answer(kStore, "ConsumeOrder", "(Ljava/lang/String;Ljava/lang/String;)V");
    answer(kStore, "mixed", "(IZJLjava/lang/String;)V");
    answer("org/kestrel/cpp/AnalyticsManager", "putEvent", "(Ljava/lang/String;Ljava/util/Map;)V");

    JavaBridge::callStaticVoid(kStore, "startup", "()V");
    JavaBridge::callStaticVoid(kStore, "ConsumeOrder", "(Ljava/lang/String;Ljava/lang/String;)V",
                               std::string("{\"orderId\":\"1\"}"), "sig");
    // The long is 2 to the power of 40, too large for 32 bits, so a conversion that cut it down to
    // an int would show in the comparison.
    JavaBridge::callStaticVoid(kStore, "mixed", "(IZJLjava/lang/String;)V", -3, true, int64_t{1} << 40, "");
    // "level" is put twice, so the later value 4 replaces 3 and the expected map has two entries,
    // not three.
    jobject map = buildMap({{"level", "3"}, {"name", "a"}, {"level", "4"}});
    JavaBridge::callStaticVoid("org/kestrel/cpp/AnalyticsManager", "putEvent",
                               "(Ljava/lang/String;Ljava/util/Map;)V", "Boss", map);
    // The bridge leaves a passed object's reference with the caller, so it is deleted here after
    // the call.
    FakeJava::env()->DeleteLocalRef(map);

    const std::vector<std::vector<Value>> expected = {
        {},
        {Value("{\"orderId\":\"1\"}"), Value("sig")},
        {Value(-3), Value(true), Value(int64_t{1} << 40), Value("")},
        {Value("Boss"), Value(FakeJava::StringMap{{"level", "4"}, {"name", "a"}})},
    };
    EXPECT_EQ(received, expected);

    // The fake keeps its own record of calls with class, name and signature, in the order they
    // were made: entry 1 is ConsumeOrder and entry 3 is putEvent.
    std::vector<FakeJava::Call> calls = FakeJava::calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].classPath, kStore);
    EXPECT_EQ(calls[1].method, "ConsumeOrder");
    EXPECT_EQ(calls[1].signature, "(Ljava/lang/String;Ljava/lang/String;)V");
    EXPECT_EQ(calls[1].args, expected[1]);
    EXPECT_EQ(calls[3].method, "putEvent");
}

TEST_F(JavaBridgeWithFakeJava, GettersGiveWhatJavaAnswers) {
    answer("org/kestrel/cpp/ADManager", "canPlayVideoAd", "()Z", Value(true));
    answer(kActivity, "GetChannel", "()Ljava/lang/String;", Value("google"));
    answer(kActivity, "GetMetaData", "(Ljava/lang/String;)Ljava/lang/String;", Value());

    EXPECT_TRUE(JavaBridge::callStaticBool("org/kestrel/cpp/ADManager", "canPlayVideoAd", "()Z"));
    EXPECT_EQ(JavaBridge::callStaticString(kActivity, "GetChannel", "()Ljava/lang/String;"), "google");
    // A Java null reads as empty text.
    EXPECT_EQ(JavaBridge::callStaticString(kActivity, "GetMetaData", "(Ljava/lang/String;)Ljava/lang/String;",
                                           "key"),
              "");
    EXPECT_EQ(received.back(), std::vector<Value>{Value("key")});
}

TEST_F(JavaBridgeWithFakeJava, AMissingClassOrMethodDoesNothing) {
    // These registrations make both classes known, so the cases below can miss by method name or
    // signature alone and not just by class.
    answer(kStore, "pay", "(Ljava/lang/String;)V");
    answer(kActivity, "GetVersion", "()Ljava/lang/String;", Value("1.0"));

    struct Case {
        const char* classPath;
        const char* name;
        const char* signature;
    };
    // The last case has the right class and name but another return type, which is part of a JNI
    // signature and so must also match.
    const Case cases[] = {
        {"org/kestrel/cpp/Missing", "pay", "(Ljava/lang/String;)V"},  // no such class
        {kStore, "refund", "(Ljava/lang/String;)V"},                  // no such method
        {kStore, "pay", "(Ljava/lang/String;Ljava/lang/String;)V"},   // another signature
        {kActivity, "GetVersion", "()Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classPath) + "." + c.name + c.signature);
        engine::JavaMethod method;
        EXPECT_FALSE(JavaBridge::getStaticMethod(method, c.classPath, c.name, c.signature));
        // A failed JNI lookup leaves a Java exception pending, and most JNI calls are not allowed
        // while one is. The bridge has to clear it before returning.
        EXPECT_FALSE(FakeJava::env()->ExceptionCheck());
        JavaBridge::callStaticVoid(c.classPath, c.name, c.signature, "x");
        EXPECT_FALSE(JavaBridge::callStaticBool(c.classPath, c.name, c.signature));
        EXPECT_EQ(JavaBridge::callStaticString(c.classPath, c.name, c.signature), "");
    }
    EXPECT_TRUE(FakeJava::calls().empty());

    // Without any Java VM every call is a no-op too.
    JavaBridge::setJavaVM(nullptr);
    EXPECT_EQ(JavaBridge::getEnv(), nullptr);
    EXPECT_EQ(JavaBridge::callStaticString(kActivity, "GetVersion", "()Ljava/lang/String;"), "");
    JavaBridge::callStaticVoid(kStore, "pay", "(Ljava/lang/String;)V", "x");
    EXPECT_TRUE(received.empty());
}

TEST_F(JavaBridgeWithFakeJava, TextRoundTripsUnchangedThroughJavaStrings) {
    // The added bar proves that the text really went through the call: empty text comes back as
    // "|", while a failed call would give "".
    FakeJava::registerStatic(
        kActivity, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
        [](const std::vector<Value>& args) { return Value(args.at(0).asString() + "|"); });
    // The last text contains a zero byte and needs its explicit length, since construction from a
    // plain literal would stop after "a".
    const std::string texts[] = {"", "plain", "Zoë ñ", "漢字かな", "play 😀 now", std::string("a\0b", 3)};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(
            JavaBridge::callStaticString(kActivity, "echo", "(Ljava/lang/String;)Ljava/lang/String;", text),
            text + "|");
        EXPECT_EQ(FakeJava::calls().back().args.at(0), Value(text));
    }
}

TEST_F(JavaBridgeWithFakeJava, NativeCallbacksReadJavaStringsInStandardUtf8) {
    JNIEnv* env = FakeJava::env();
    // A Java string as a device hands it over: characters beyond the basic plane as surrogate pairs.
    jstring fromJava = JavaBridge::newString(env, "😀 é");
    const char* wire = env->GetStringUTFChars(fromJava, nullptr);
    // JNI hands out modified UTF-8, where the emoji U+1F600 is the surrogate pair D83D DE00, each
    // half written as three bytes: ED A0 BD and ED B8 80. Standard UTF-8 uses a single four-byte
    // sequence, which is what toUtf8 must produce.
    EXPECT_EQ(std::string(wire), "\xED\xA0\xBD\xED\xB8\x80 \xC3\xA9");
    env->ReleaseStringUTFChars(fromJava, wire);
    EXPECT_EQ(JavaBridge::toUtf8(env, fromJava), "😀 é");
    env->DeleteLocalRef(fromJava);
    EXPECT_EQ(JavaBridge::toUtf8(env, nullptr), "");

    // The native side may run on the Java thread, and NewStringUTF also takes plain four-byte sequences.
    std::string seen;
    std::thread javaThread([&] {
        jstring name = env->NewStringUTF("Ünïcødé 🎉");
        seen = JavaBridge::toUtf8(env, name);
        env->DeleteLocalRef(name);
    });
    // Joining first makes it certain that the thread has finished writing the text before it is
    // compared.
    javaThread.join();
    EXPECT_EQ(seen, "Ünïcødé 🎉");
}

// The store's purchase reports as the Java side hands them over: the bytes are the product id, the
// signature and the purchase record, one a line (the record is the rest, line breaks and all). They cross
// the exported native as Java strings before the store has started (held until it starts), again with a
// payment of that product open, and then the product's failure report follows. The build's store key (the
// test key by default) verifies them, so a record signed with the test key is granted.

#include <jni.h>

#include <algorithm>
#include <string>

#include "app/game_services.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "engine/jni/fake_java.h"
#include "engine/jni/java_bridge.h"
#include "engine/storage/user_default.h"
#include "fuzz_support.h"
#include "online/iap_manager.h"
#include "online/java_natives.h"

namespace {

using engine::FakeJava;

const char kStore[] = "org/kestrel/cpp/IAPManager";
// The store's methods the game calls; each does nothing here, the fuzzer answers for the store.
const struct {
    const char* name;
    const char* signature;
} kStoreMethods[] = {
    {"startup", "()V"},
    {"pay", "(Ljava/lang/String;)V"},
    {"ConsumeOrder", "(Ljava/lang/String;Ljava/lang/String;)V"},
};

// The next line of `text` from `at` on, without its line break; `at` moves past it.
std::string NextLine(const std::string& text, size_t& at) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string line = text.substr(at, end - at);
    at = std::min(end + 1, text.size());
    return line;
}

void Report(const std::string& product, const std::string& record, const std::string& signature) {
    JNIEnv* env = FakeJava::env();
    jstring args[] = {engine::JavaBridge::newString(env, product), engine::JavaBridge::newString(env, record),
                      engine::JavaBridge::newString(env, signature)};
    Java_org_kestrel_cpp_IAPManager_purchaseRet(env, nullptr, args[0], args[1], args[2]);
    for (jstring arg : args) env->DeleteLocalRef(arg);
}

void ReportFailure(const std::string& product) {
    JNIEnv* env = FakeJava::env();
    jstring arg = engine::JavaBridge::newString(env, product);
    Java_org_kestrel_cpp_IAPManager_purchaseFailRet(env, nullptr, arg);
    env->DeleteLocalRef(arg);
}

// What one input changes put back: the stored settings (grant marks, the record), the player record, the
// store bridge, the steal energy and the Java side; the tables stay loaded. False when the game cannot start.
bool FreshStore() {
    static const bool ready = (fuzz::FreshGame(), DataCenter::GetInstance()->Create());
    engine::UserDefault::getInstance()->resetForTest();
    FakeJava::reset();
    for (const GameServices::sService& service : GameServices::All()) {
        const std::string name = service.name;
        if (name == "SaveDataCenter" || name == "IAPManager" || name == "EnergyManager") service.reset();
    }
    return ready && SaveDataCenter::GetInstance()->Create();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!FreshStore()) return 0;
    for (const auto& method : kStoreMethods)
        FakeJava::registerStatic(kStore, method.name, method.signature,
                                 [](const auto&) { return FakeJava::Value(); });
    IAPManager* store = IAPManager::GetInstance();
    if (!store->Create()) return 0;
    const std::string text = fuzz::Text(data, size);
    size_t at = 0;
    const std::string product = NextLine(text, at);
    const std::string signature = NextLine(text, at);
    const std::string record = text.substr(at);

    Report(product, record, signature);
    engine::testing::step();
    Java_org_kestrel_cpp_IAPManager_initSucResult(FakeJava::env(), nullptr);
    engine::testing::step();
    store->Pay(product, "normal", [](bool) {});
    Report(product, record, signature);
    ReportFailure(product);
    engine::testing::step();
    return 0;
}

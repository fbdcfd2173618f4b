/*
 * Links the game to the Java ad class through static calls. PlayVideoAd stores one callback and
 * starts the video; the result comes back through the exported native function, which passes it to
 * the game thread, where the callback is used up. The ad configuration goes from NetManager's
 * reply straight to Java.
 */
#include "online/ad_manager.h"

#include "engine/app/director.h"
#include "engine/jni/java_bridge.h"
#include "engine/scheduler/scheduler.h"
#include "online/java_natives.h"
#include "online/net_manager.h"

ADManager* ADManager::s_Instance = nullptr;

namespace {

const char kJavaClass[] = "org/kestrel/cpp/ADManager";

}  // namespace

ADManager* ADManager::GetInstance() {
    if (!s_Instance) s_Instance = new ADManager();
    return s_Instance;
}

bool ADManager::Create() {
    UpdateAdConfig();
    return true;
}

bool ADManager::GetCanPlayVideoAd() const {
    return engine::JavaBridge::callStaticBool(kJavaClass, "canPlayVideoAd", "()Z");
}

bool ADManager::PlayVideoAd(VideoCallback callback) {
    if (!callback || !GetCanPlayVideoAd()) return false;
    m_fnCallback = std::move(callback);
    engine::JavaMethod method;
    // The lookup tells whether the method exists, so that true is returned only if the call below
    // has something to run.
    if (!engine::JavaBridge::getStaticMethod(method, kJavaClass, "playVideoAd", "()V")) return false;
    method.env->DeleteLocalRef(method.classID);
    engine::JavaBridge::callStaticVoid(kJavaClass, "playVideoAd", "()V");
    return true;
}

void ADManager::UpdateAdConfig() {
    NetManager::GetInstance()->GetAdConfig([](bool ok, std::string& config) {
        if (ok)
            engine::JavaBridge::callStaticVoid(kJavaClass, "updateConfig", "(Ljava/lang/String;)V", config);
    });
}

void ADManager::OnPlayVideoAdResult(bool watched) {
    // Taken out before the call, so a callback that starts the next video can store a new one
    // without losing it here.
    VideoCallback callback = std::move(m_fnCallback);
    m_fnCallback = nullptr;
    if (callback) callback(watched);
}

extern "C" JNIEXPORT void JNICALL Java_org_kestrel_cpp_ADManager_onPlayVideoResult(JNIEnv*, jclass,
                                                                                   jint result) {
    engine::Director::getInstance()->getScheduler()->performInGameThread(
        [watched = result != 0] { ADManager::GetInstance()->OnPlayVideoAdResult(watched); });
}

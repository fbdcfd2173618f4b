/*
 * Sends analytics events to Java and reads app texts from it. The two short putEvent forms wrap
 * their arguments in a map and end in the third, which records the event, looks the Java method up
 * and then calls it. Recorded events stay in memory until ClearForTest empties the list.
 */
#include "online/analytics_manager.h"

#include "common/tools.h"
#include "engine/jni/java_bridge.h"

namespace {

const char kAnalyticsClass[] = "org/kestrel/cpp/AnalyticsManager";
const char kAppClass[] = "org/kestrel/cpp/AppActivity";
const char kTextGetter[] = "()Ljava/lang/String;";

}  // namespace

AnalyticsManager* AnalyticsManager::s_Instance = nullptr;

AnalyticsManager* AnalyticsManager::GetInstance() {
    if (!s_Instance) s_Instance = new AnalyticsManager();
    return s_Instance;
}

void AnalyticsManager::putEvent(const std::string& name) {
    putEvent(name, std::map<std::string, std::string>());
}

void AnalyticsManager::putEvent(const std::string& name, const std::string& key, const std::string& value) {
    putEvent(name, std::map<std::string, std::string>{{key, value}});
}

void AnalyticsManager::putEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    // Recorded before the lookup, so the list also holds events for which no Java method was
    // found.
    m_vecEvents.push_back({name, params});
    engine::JavaMethod method;
    if (!engine::JavaBridge::getStaticMethod(method, kAnalyticsClass, "putEvent",
                                             "(Ljava/lang/String;Ljava/util/Map;)V"))
        return;
    // Only the environment is used from here on; the call below names its class again, so the
    // local reference can go.
    method.env->DeleteLocalRef(method.classID);
    JNIEnv* env = method.env;
    jobject map = Tools::createJavaMapObject(env, params);
    engine::JavaBridge::callStaticVoid(kAnalyticsClass, "putEvent", "(Ljava/lang/String;Ljava/util/Map;)V",
                                       name, map);
    // Freed by hand because native code may send many events before control returns to Java, and
    // local references would pile up until then.
    if (map) env->DeleteLocalRef(map);
}

std::string AnalyticsManager::GetMetaData(const std::string& name) const {
    return engine::JavaBridge::callStaticString(kAppClass, "GetMetaData",
                                                "(Ljava/lang/String;)Ljava/lang/String;", name);
}

std::string AnalyticsManager::GetChannel() const {
    return engine::JavaBridge::callStaticString(kAppClass, "GetChannel", kTextGetter);
}

std::string AnalyticsManager::GetVersion() const {
    return engine::JavaBridge::callStaticString(kAppClass, "GetVersion", kTextGetter);
}

/*
 * Reaches Java through the stored VM: getEnv finds the calling thread's environment,
 * getStaticMethod resolves a class and method with it, and finishCall cleans up after the call
 * that the header's templates make. A successful lookup carries a class reference that finishCall
 * deletes, so the two belong together. Exceptions are cleared right after the calls that may raise
 * them, because JNI permits few functions while one is pending.
 */
#include "engine/jni/java_bridge.h"

#include "engine/jni/java_strings.h"

namespace engine {
namespace {

JavaVM* s_vm = nullptr;

// A thread the bridge attached detaches itself when it ends, as the VM requires.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// Returns whether an exception was pending, clearing it.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

void JavaBridge::setJavaVM(JavaVM* vm) {
    s_vm = vm;
}

JavaVM* JavaBridge::getJavaVM() {
    return s_vm;
}

JNIEnv* JavaBridge::getEnv() {
    if (!s_vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = s_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (status == JNI_EDETACHED) {
#ifdef __ANDROID__
        status = s_vm->AttachCurrentThread(&env, nullptr);
#else
        status = s_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
        // Recorded only for a thread attached here; one that was attached already must not be
        // detached by the bridge.
        if (status == JNI_OK) t_attached.vm = s_vm;
    }
    return status == JNI_OK ? env : nullptr;
}

bool JavaBridge::getStaticMethod(JavaMethod& out, const char* classPath, const char* name,
                                 const char* signature) {
    // Reset first, so a failed lookup leaves no stale handles in out.
    out = JavaMethod();
    JNIEnv* env = getEnv();
    if (!env || !classPath || !name || !signature) return false;
    jclass classID = env->FindClass(classPath);
    bool raised = clearException(env);
    if (!classID || raised) {
        if (classID) env->DeleteLocalRef(classID);
        return false;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, name, signature);
    raised = clearException(env);
    if (!methodID || raised) {
        env->DeleteLocalRef(classID);
        return false;
    }
    out.env = env;
    out.classID = classID;
    out.methodID = methodID;
    return true;
}

std::string JavaBridge::toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        clearException(env);
        return std::string();
    }
    std::string utf8 = utf8FromUtf16(utf16FromJavaUtf8(chars));
    env->ReleaseStringUTFChars(text, chars);
    return utf8;
}

jstring JavaBridge::newString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    // U+1F600, four bytes in text, becomes a surrogate pair and then six bytes, three per
    // surrogate, as NewStringUTF expects. An embedded zero becomes two non-zero bytes and so does
    // not cut the string short.
    return env->NewStringUTF(modifiedUtf8FromUtf16(utf16FromJavaUtf8(text)).c_str());
}

bool JavaBridge::finishCall(const JavaMethod& method) {
    bool clean = !clearException(method.env);
    method.env->DeleteLocalRef(method.classID);
    return clean;
}

JavaBridge::Arguments::~Arguments() {
    for (jobject object : _made) _env->DeleteLocalRef(object);
}

jstring JavaBridge::Arguments::operator()(const std::string& text) {
    jstring made = newString(_env, text);
    _made.push_back(made);
    return made;
}

}  // namespace engine

#include "java_vm_environment.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "online/java_natives.h"

namespace {

// Set once by Start and not cleared, which is how SetUp recognises a repeated run.
JavaVM* s_vm = nullptr;
// The VM may print from threads other than the test's, so the text is appended and taken under
// this lock.
std::mutex s_outputMutex;
std::string s_output;

// The VM's printing, kept for the tests and passed on to stderr.
jint JNICALL KeepOutput(FILE*, const char* format, va_list args) {
    // A va_list can be walked only once. The copy serves to measure the text, the original to
    // write it.
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0) return size;
    // One character more than measured, for the zero that vsnprintf writes, and removed again
    // below: "hi" measures 2, needs 3 and is kept as 2.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.pop_back();
    std::fputs(text.c_str(), stderr);
    std::lock_guard<std::mutex> lock(s_outputMutex);
    s_output += text;
    return size;
}

// One native method of a stand-in class and the game's function behind it.
struct NativeBinding {
    const char* classPath;
    const char* name;
    const char* signature;
    void* function;
};

// Pasting the names together gives the exported function's symbol, so a misspelt method does not
// build. For ADManager and onPlayVideoResult it is
// Java_org_kestrel_cpp_ADManager_onPlayVideoResult. The signature is plain text and is checked
// only when RegisterNatives looks the method up.
#define IDLE_NATIVE(cls, method, signature)                                 \
    {                                                                       \
        "org/kestrel/cpp/" #cls, #method, signature,                        \
            reinterpret_cast<void*>(&Java_org_kestrel_cpp_##cls##_##method) \
    }

const NativeBinding kNatives[] = {
    IDLE_NATIVE(IAPManager, initSucResult, "()V"),
    IDLE_NATIVE(IAPManager, productInfoResult,
                "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
    IDLE_NATIVE(IAPManager, purchaseRet, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
    IDLE_NATIVE(IAPManager, purchaseFailRet, "(Ljava/lang/String;)V"),
    IDLE_NATIVE(ADManager, onPlayVideoResult, "(I)V"),
    IDLE_NATIVE(FaceBookManager, onFacebookLoginResult, "(I)V"),
    IDLE_NATIVE(FaceBookManager, onFacebookLoginStateChange, "(I)V"),
    IDLE_NATIVE(FaceBookManager, onFacebookShareLinkResult, "(I)V"),
    IDLE_NATIVE(FaceBookManager, onFacebookAppInviteResult, "(I)V"),
    IDLE_NATIVE(FaceBookManager, onFacebookAppRequestResult, "(ILjava/lang/String;)V"),
    IDLE_NATIVE(FaceBookManager, onFacebookDeleteAppRequestResult, "(I)V"),
    IDLE_NATIVE(FaceBookManager, onFacebookDeleteUserTokenResult, "(I)V"),
};

#undef IDLE_NATIVE

}  // namespace

void JavaVmEnvironment::SetUp() {
    // gtest may set environments up again on a repeated run; the VM stays the first one.
    if (s_vm) return;
    ASSERT_TRUE(Start()) << "the Java VM did not start with " IDLE_JVM_CLASS_PATH;
}

JavaVM* JavaVmEnvironment::Vm() {
    return s_vm;
}

std::string JavaVmEnvironment::TakeOutput() {
    std::lock_guard<std::mutex> lock(s_outputMutex);
    std::string text;
    // The swap empties the store under the lock, so a piece of output is handed out once.
    text.swap(s_output);
    return text;
}

bool JavaVmEnvironment::Start() {
    // The first option points into this string, so it must live until the VM has been created.
    std::string classPath = "-Djava.class.path=" IDLE_JVM_CLASS_PATH;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},  // JNI misuse by the bridge is a fatal error
        {const_cast<char*>("-Xrs"), nullptr},  // the VM leaves SIGINT, SIGTERM and SIGQUIT to the process
        {const_cast<char*>("-Xmx128m"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&KeepOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_10;
    args.nOptions = sizeof(options) / sizeof(options[0]);
    args.options = options;
    // An option the VM does not know makes the start fail instead of being silently skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return false;
    // Stored before the binding, as the VM exists from here on whatever the binding returns.
    s_vm = vm;
    return BindNatives(env);
}

bool JavaVmEnvironment::BindNatives(JNIEnv* env) {
    for (const NativeBinding& binding : kNatives) {
        jclass cls = env->FindClass(binding.classPath);
        if (!cls) {
            // A failed lookup leaves an exception pending; this prints it and clears it.
            env->ExceptionDescribe();
            return false;
        }
        JNINativeMethod method{const_cast<char*>(binding.name), const_cast<char*>(binding.signature),
                               binding.function};
        // Methods are registered one at a time, so a failure belongs to a single binding. JNI
        // refuses a name and signature that the class does not declare as native.
        const jint status = env->RegisterNatives(cls, &method, 1);
        env->DeleteLocalRef(cls);
        if (status != JNI_OK) {
            env->ExceptionDescribe();
            return false;
        }
    }
    return true;
}

namespace {

// Created during static initialisation, so gtest knows the environment before main runs the tests.
// gtest owns the object and deletes it.
[[maybe_unused]] ::testing::Environment* const s_environment =
    ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

}  // namespace

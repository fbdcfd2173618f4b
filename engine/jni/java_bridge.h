#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A static Java method found for one call; the caller releases `classID` with DeleteLocalRef.
struct JavaMethod {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// Calls static methods of the app's Java classes. Each call looks its class and method up afresh; a class
// or method that cannot be found makes the call do nothing (getters then give false or "").
class JavaBridge {
public:
    // The Java VM, stored by the platform glue when the library is loaded (or by the fake).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment (attached when it was not); null without a VM.
    static JNIEnv* getEnv();

    // False when the class or method cannot be found (any pending Java exception is cleared).
    static bool getStaticMethod(JavaMethod& out, const char* classPath, const char* name,
                                const char* signature);
    // Standard UTF-8 of a Java string ("" for null).
    static std::string toUtf8(JNIEnv* env, jstring text);
    // A new local Java string of standard UTF-8 text.
    static jstring newString(JNIEnv* env, const std::string& text);

    // Arguments: std::string or const char* (passed as Java strings), jobject, int, bool, int64_t.
    template <class... A>
    static void callStaticVoid(const char* classPath, const char* name, const char* signature,
                               const A&... args) {
        JavaMethod method;
        if (!getStaticMethod(method, classPath, name, signature)) return;
        {
            Arguments convert(method.env);
            method.env->CallStaticVoidMethod(method.classID, method.methodID, convert(args)...);
        }
        finishCall(method);
    }
    template <class... A>
    static bool callStaticBool(const char* classPath, const char* name, const char* signature,
                               const A&... args) {
        JavaMethod method;
        if (!getStaticMethod(method, classPath, name, signature)) return false;
        jboolean result = JNI_FALSE;
        {
            Arguments convert(method.env);
            result = method.env->CallStaticBooleanMethod(method.classID, method.methodID, convert(args)...);
        }
        return finishCall(method) && result == JNI_TRUE;
    }
    template <class... A>
    static std::string callStaticString(const char* classPath, const char* name, const char* signature,
                                        const A&... args) {
        JavaMethod method;
        if (!getStaticMethod(method, classPath, name, signature)) return std::string();
        jobject result = nullptr;
        {
            Arguments convert(method.env);
            result = method.env->CallStaticObjectMethod(method.classID, method.methodID, convert(args)...);
        }
        bool clean = finishCall(method);
        std::string text = clean ? toUtf8(method.env, static_cast<jstring>(result)) : std::string();
        if (result) method.env->DeleteLocalRef(result);
        return text;
    }

private:
    // Turns C++ arguments into JNI ones for one call and releases the strings it made afterwards.
    class Arguments {
    public:
        explicit Arguments(JNIEnv* env) : _env(env) {}
        ~Arguments();
        Arguments(const Arguments&) = delete;
        Arguments& operator=(const Arguments&) = delete;

        jstring operator()(const std::string& text);
        jstring operator()(const char* text) { return (*this)(std::string(text ? text : "")); }
        jobject operator()(jobject object) { return object; }
        jint operator()(int value) { return value; }
        jboolean operator()(bool value) { return value ? JNI_TRUE : JNI_FALSE; }
        jlong operator()(int64_t value) { return static_cast<jlong>(value); }

    private:
        JNIEnv* _env;
        std::vector<jobject> _made;
    };

    // Clears an exception the call raised and releases the class; false when there was one.
    static bool finishCall(const JavaMethod& method);
};

}  // namespace engine

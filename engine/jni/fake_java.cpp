/*
 * Answers JNI calls without a Java VM, by filling a function table with functions that work on
 * in-process maps. Lookups of a class and static method succeed for what registerStatic recorded,
 * and the resulting ID leads callStatic back to the handler, whose Value becomes the result of the
 * call. Handles are plain pointers to owned objects, checked against the maps before use. The
 * shared data sits in one State behind one non-recursive mutex, so the small lookup helpers expect
 * their caller to hold the lock.
 */
#include "engine/jni/fake_java.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/jni/java_bridge.h"
#include "engine/jni/java_strings.h"

namespace engine {
namespace {

constexpr const char* kHashMap = "java/util/HashMap";
constexpr const char* kHashMapPut = "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;";

using NativeTable = std::remove_const_t<std::remove_pointer_t<decltype(JNIEnv::functions)>>;
using InvokeTable = std::remove_const_t<std::remove_pointer_t<decltype(JavaVM::functions)>>;

// What a jobject, jclass or jstring of the fake points at.
struct Object {
    enum class Kind { CLASS, STRING, MAP } kind;
    std::string classPath;    // CLASS
    std::u16string text;      // STRING
    FakeJava::StringMap map;  // MAP
};

// What a jmethodID of the fake points at.
struct Method {
    std::string classPath;
    std::string name;
    std::string signature;
    bool isStatic;
};

using MethodKey = std::tuple<std::string, std::string, std::string, bool>;

// The mutex guards the maps, the string copies and the call log. The function tables are written
// once, in filledState, and then read without it.
struct State {
    std::mutex mutex;
    std::map<std::tuple<std::string, std::string, std::string>, FakeJava::Handler> handlers;
    std::map<MethodKey, std::unique_ptr<Method>> methods;  // ids stay valid until reset
    // Keyed by the object's own address, so a handle can be looked up without being dereferenced.
    // Each entry stands for one local reference.
    std::map<const Object*, std::unique_ptr<Object>> objects;
    // Buffers handed out by getStringUTFChars and not yet released.
    std::set<char*> utfCopies;
    std::vector<FakeJava::Call> calls;
    NativeTable table{};
    InvokeTable invoke{};
    JNIEnv env{};
    JavaVM vm{};
};

State& state() {
    // Never deleted, so the state outlives static objects that may still call the fake while the
    // program exits.
    static State* s_state = new State();
    return *s_state;
}

// Exceptions are pending per thread, as on a device.
thread_local bool t_exceptionPending = false;

jobject makeObject(Object object) {
    auto owned = std::make_unique<Object>(std::move(object));
    // Taken before the move, since owned is empty once the map has it.
    Object* raw = owned.get();
    state().objects.emplace(raw, std::move(owned));
    return reinterpret_cast<jobject>(raw);
}

// The object behind a handle, or null for null and for handles already deleted.
Object* findObject(jobject handle) {
    auto found = state().objects.find(reinterpret_cast<const Object*>(handle));
    return found == state().objects.end() ? nullptr : found->second.get();
}

// A class exists as soon as one static method is registered on it; HashMap needs no registration.
bool classExists(const std::string& classPath) {
    if (classPath == kHashMap) return true;
    for (const auto& entry : state().handlers) {
        if (std::get<0>(entry.first) == classPath) return true;
    }
    return false;
}

// Gives one ID per distinct key: the first request creates the Method, later ones find the slot
// filled.
jmethodID methodId(const std::string& classPath, const std::string& name, const std::string& signature,
                   bool isStatic) {
    auto& slot = state().methods[MethodKey(classPath, name, signature, isStatic)];
    if (!slot) slot = std::make_unique<Method>(Method{classPath, name, signature, isStatic});
    return reinterpret_cast<jmethodID>(slot.get());
}

// Searches by address, so an unknown ID gives null and is never dereferenced.
const Method* findMethod(jmethodID id) {
    for (const auto& entry : state().methods) {
        if (reinterpret_cast<jmethodID>(entry.second.get()) == id) return entry.second.get();
    }
    return nullptr;
}

// Copies the contents, so recorded arguments stay readable after their references are deleted.
// Null, deleted handles and class objects come out as NONE.
FakeJava::Value valueOf(jobject handle) {
    const Object* object = findObject(handle);
    if (!object) return FakeJava::Value();
    switch (object->kind) {
        case Object::Kind::STRING:
            return FakeJava::Value(utf8FromUtf16(object->text));
        case Object::Kind::MAP:
            return FakeJava::Value(object->map);
        case Object::Kind::CLASS:
            break;
    }
    return FakeJava::Value();
}

std::string stringOf(jobject handle) {
    const Object* object = findObject(handle);
    return object && object->kind == Object::Kind::STRING ? utf8FromUtf16(object->text) : std::string();
}

// Reads the arguments of a call from the va_list by the method's signature: objects as pointers, the small
// integer kinds promoted to int, long as jlong, floating point as double.
std::vector<FakeJava::Value> readArguments(const std::string& signature, va_list args) {
    std::vector<FakeJava::Value> values;
    for (size_t at = 1; at < signature.size() && signature[at] != ')'; ++at) {
        char kind = signature[at];
        if (kind == 'L' || kind == '[') {
            while (signature[at] == '[') ++at;
            if (signature[at] == 'L') at = signature.find(';', at);
            values.push_back(valueOf(va_arg(args, jobject)));
            // Without a semicolon the position is npos, and the loop's increment would wrap it to
            // 0 and start over.
            if (at == std::string::npos) break;
        } else if (kind == 'Z') {
            values.push_back(FakeJava::Value(va_arg(args, int) != 0));
        } else if (kind == 'J') {
            values.push_back(FakeJava::Value(static_cast<int64_t>(va_arg(args, jlong))));
        } else if (kind == 'F' || kind == 'D') {
            (void)va_arg(args, double);
            // The double has to be taken from the list to keep the following arguments aligned,
            // but it is recorded as NONE because Value has no floating-point type.
            values.push_back(FakeJava::Value());
        } else {
            values.push_back(FakeJava::Value(va_arg(args, int)));
        }
    }
    return values;
}

// Runs a registered static method; its handler is called without the lock, so it may use the fake itself.
FakeJava::Value callStatic(jmethodID id, va_list args) {
    FakeJava::Handler handler;
    std::vector<FakeJava::Value> values;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        const Method* method = findMethod(id);
        // Instance methods share the ID table with static ones, so they are turned away here.
        if (!method || !method->isStatic) return FakeJava::Value();
        // Looked up at call time, so a handler replaced after the ID was obtained takes effect.
        auto found = state().handlers.find({method->classPath, method->name, method->signature});
        if (found == state().handlers.end()) return FakeJava::Value();
        values = readArguments(method->signature, args);
        // Logged before the handler runs, so calls the handler itself makes come later in the log.
        state().calls.push_back({method->classPath, method->name, method->signature, values});
        handler = found->second;
    }
    // An empty handler is accepted: the call is still logged and gives NONE.
    return handler ? handler(values) : FakeJava::Value();
}

// Takes the lock itself, so callers must not hold it. Only strings and maps become objects;
// numbers, flags and NONE give a null reference.
jobject newJavaObject(const FakeJava::Value& value) {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (value.getType() == FakeJava::Value::Type::STRING) {
        return makeObject({Object::Kind::STRING, std::string(), utf16FromJavaUtf8(value.asString()), {}});
    }
    if (value.getType() == FakeJava::Value::Type::MAP) {
        return makeObject({Object::Kind::MAP, std::string(), std::u16string(), value.asMap()});
    }
    return nullptr;
}

// The JNIEnv functions the fake fills; every other entry of the table stays null.

jclass findClass(JNIEnv*, const char* name) {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (!name || !classExists(name)) {
        t_exceptionPending = true;  // NoClassDefFoundError
        return nullptr;
    }
    // Each lookup makes a new object, so two lookups of the same class need two DeleteLocalRef
    // calls.
    return static_cast<jclass>(makeObject({Object::Kind::CLASS, name, std::u16string(), {}}));
}

jmethodID getMethod(jclass classID, const char* name, const char* signature, bool isStatic) {
    std::lock_guard<std::mutex> lock(state().mutex);
    const Object* object = findObject(classID);
    bool found = false;
    if (object && object->kind == Object::Kind::CLASS && name && signature) {
        // Static methods come from the registry. The instance methods known are the HashMap
        // constructor and put, matched by exact signature.
        if (isStatic) {
            found = state().handlers.count({object->classPath, name, signature}) > 0;
        } else {
            found = object->classPath == kHashMap &&
                    ((std::strcmp(name, "<init>") == 0 && std::strcmp(signature, "()V") == 0) ||
                     (std::strcmp(name, "put") == 0 && std::strcmp(signature, kHashMapPut) == 0));
        }
    }
    if (!found) {
        t_exceptionPending = true;  // NoSuchMethodError
        return nullptr;
    }
    // object cannot be null here, since found turns true only inside the check above.
    return methodId(object->classPath, name, signature, isStatic);
}

jmethodID getStaticMethodID(JNIEnv*, jclass classID, const char* name, const char* signature) {
    return getMethod(classID, name, signature, true);
}

jmethodID getMethodID(JNIEnv*, jclass classID, const char* name, const char* signature) {
    return getMethod(classID, name, signature, false);
}

// The argument list goes unread because the one constructor known takes no arguments.
jobject newObjectV(JNIEnv*, jclass classID, jmethodID id, va_list) {
    std::lock_guard<std::mutex> lock(state().mutex);
    const Object* object = findObject(classID);
    const Method* method = findMethod(id);
    if (!object || !method || object->classPath != kHashMap || method->name != "<init>") return nullptr;
    return makeObject({Object::Kind::MAP, std::string(), std::u16string(), {}});
}

// HashMap.put: a new key goes to the end, a known key keeps its place; gives null back.
jobject callObjectMethodV(JNIEnv*, jobject target, jmethodID id, va_list args) {
    std::lock_guard<std::mutex> lock(state().mutex);
    Object* object = findObject(target);
    const Method* method = findMethod(id);
    if (!object || object->kind != Object::Kind::MAP || !method || method->name != "put") return nullptr;
    // Separate statements fix the reading order, key and then value. Both are copied, so the map
    // does not depend on the references passed in.
    std::string key = stringOf(va_arg(args, jobject));
    std::string value = stringOf(va_arg(args, jobject));
    for (auto& entry : object->map) {
        if (entry.first == key) {
            entry.second = value;
            return nullptr;
        }
    }
    object->map.emplace_back(std::move(key), std::move(value));
    return nullptr;
}

void callStaticVoidMethodV(JNIEnv*, jclass, jmethodID id, va_list args) {
    callStatic(id, args);
}

jboolean callStaticBooleanMethodV(JNIEnv*, jclass, jmethodID id, va_list args) {
    FakeJava::Value result = callStatic(id, args);
    // A handler may answer with an int, where any non-zero value counts as true; asBool turns the
    // other non-bool types into false.
    bool truth = result.getType() == FakeJava::Value::Type::INT ? result.asInt() != 0 : result.asBool();
    return truth ? JNI_TRUE : JNI_FALSE;
}

jobject callStaticObjectMethodV(JNIEnv*, jclass, jmethodID id, va_list args) {
    // callStatic has released the lock by the time newJavaObject takes it.
    return newJavaObject(callStatic(id, args));
}

jstring newStringUTF(JNIEnv*, const char* bytes) {
    if (!bytes) return nullptr;
    // The round trip through UTF-16 joins a surrogate pair that modified UTF-8 stores as two
    // three-byte sequences, so the Value holds standard UTF-8. A lone surrogate becomes U+FFFD.
    return static_cast<jstring>(newJavaObject(FakeJava::Value(utf8FromUtf16(utf16FromJavaUtf8(bytes)))));
}

const char* getStringUTFChars(JNIEnv*, jstring text, jboolean* isCopy) {
    std::lock_guard<std::mutex> lock(state().mutex);
    const Object* object = findObject(text);
    if (!object || object->kind != Object::Kind::STRING) return nullptr;
    // A zero character is written here as two non-zero bytes, so the copy has no early terminator;
    // the extra byte allocated below holds the final one.
    std::string bytes = modifiedUtf8FromUtf16(object->text);
    char* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
    std::memcpy(copy, bytes.c_str(), bytes.size() + 1);
    state().utfCopies.insert(copy);
    if (isCopy) *isCopy = JNI_TRUE;
    return copy;
}

void releaseStringUTFChars(JNIEnv*, jstring, const char* chars) {
    std::lock_guard<std::mutex> lock(state().mutex);
    // Only a pointer found in the set is freed; null or a foreign pointer is ignored.
    auto found = state().utfCopies.find(const_cast<char*>(chars));
    if (found == state().utfCopies.end()) return;
    std::free(*found);
    state().utfCopies.erase(found);
}

void deleteLocalRef(JNIEnv*, jobject handle) {
    std::lock_guard<std::mutex> lock(state().mutex);
    // Erasing the entry frees the object; a null or unknown handle matches nothing.
    state().objects.erase(reinterpret_cast<const Object*>(handle));
}

jboolean exceptionCheck(JNIEnv*) {
    return t_exceptionPending ? JNI_TRUE : JNI_FALSE;
}

void exceptionClear(JNIEnv*) {
    t_exceptionPending = false;
}

// The VM hands every thread the one fake environment.
jint getEnvFromVm(JavaVM*, void** penv, jint) {
    *penv = FakeJava::env();
    // With this status JavaBridge::getEnv does not enter its attach branch.
    return JNI_OK;
}

void fillTables(State& s) {
    s.table.FindClass = findClass;
    s.table.GetStaticMethodID = getStaticMethodID;
    s.table.GetMethodID = getMethodID;
    // The C++ wrappers in jni.h forward variadic calls such as NewObject to the V entries, so
    // those are the ones filled.
    s.table.NewObjectV = newObjectV;
    s.table.CallObjectMethodV = callObjectMethodV;
    s.table.CallStaticVoidMethodV = callStaticVoidMethodV;
    s.table.CallStaticBooleanMethodV = callStaticBooleanMethodV;
    s.table.CallStaticObjectMethodV = callStaticObjectMethodV;
    s.table.NewStringUTF = newStringUTF;
    s.table.GetStringUTFChars = getStringUTFChars;
    s.table.ReleaseStringUTFChars = releaseStringUTFChars;
    s.table.DeleteLocalRef = deleteLocalRef;
    s.table.ExceptionCheck = exceptionCheck;
    s.table.ExceptionClear = exceptionClear;
    s.env.functions = &s.table;

    s.invoke.GetEnv = getEnvFromVm;
    // The thread's environment type differs between the NDK's and the JDK's header; deduced here.
    s.invoke.AttachCurrentThread = [](JavaVM*, auto penv, void*) -> jint {
        *penv = reinterpret_cast<std::remove_pointer_t<decltype(penv)>>(FakeJava::env());
        return JNI_OK;
    };
    s.invoke.DetachCurrentThread = [](JavaVM*) -> jint { return JNI_OK; };
    s.vm.functions = &s.invoke;
}

State& filledState() {
    // A static's initialiser runs once even when several threads arrive together, so the tables
    // are complete before env() or vm() hands out a pointer.
    static State& s = []() -> State& {
        fillTables(state());
        return state();
    }();
    return s;
}

}  // namespace

const std::string& FakeJava::Value::asString() const {
    // The result is a reference, so the fallback must be static; a local string would be gone on
    // return.
    static const std::string kEmpty;
    const auto* text = std::get_if<std::string>(&_value);
    return text ? *text : kEmpty;
}

int FakeJava::Value::asInt() const {
    const auto* number = std::get_if<int>(&_value);
    return number ? *number : 0;
}

bool FakeJava::Value::asBool() const {
    const auto* flag = std::get_if<bool>(&_value);
    return flag ? *flag : false;
}

// The stored type must match exactly: a Value built from the int 5 gives 0 here, not 5.
int64_t FakeJava::Value::asInt64() const {
    const auto* number = std::get_if<int64_t>(&_value);
    return number ? *number : 0;
}

const FakeJava::StringMap& FakeJava::Value::asMap() const {
    static const StringMap kEmpty;
    const auto* map = std::get_if<StringMap>(&_value);
    return map ? *map : kEmpty;
}

void FakeJava::registerStatic(const std::string& classPath, const std::string& name,
                              const std::string& signature, Handler handler) {
    State& s = filledState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.handlers[{classPath, name, signature}] = std::move(handler);
}

// Returns a copy made under the lock, so the caller can walk it while other threads keep calling.
std::vector<FakeJava::Call> FakeJava::calls() {
    State& s = filledState();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.calls;
}

// Method IDs, object handles and string copies obtained earlier must not be used after this.
void FakeJava::reset() {
    State& s = filledState();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.handlers.clear();
        s.methods.clear();
        s.objects.clear();
        // The set holds raw malloc pointers, which clearing it would not free.
        for (char* copy : s.utfCopies) std::free(copy);
        s.utfCopies.clear();
        s.calls.clear();
    }
    // The flag is thread-local, so this clears the calling thread's own.
    t_exceptionPending = false;
    JavaBridge::setJavaVM(vm());
}

JNIEnv* FakeJava::env() {
    return &filledState().env;
}

JavaVM* FakeJava::vm() {
    return &filledState().vm;
}

// Class references count too, not just strings and maps.
size_t FakeJava::liveObjectCount() {
    State& s = filledState();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.objects.size();
}

}  // namespace engine

#pragma once

#include <jni.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A fake Java side for headless runs: a real JNI function table, filled for the calls the bridge and the
// game make, backed by a registry of static methods that tests and the desktop host answer. Any thread may
// use it.
class FakeJava {
public:
    using StringMap = std::vector<std::pair<std::string, std::string>>;  // in insertion order

    // An argument or result as the Java side sees it.
    class Value {
    public:
        enum class Type { NONE, STRING, INT, BOOL, INT64, MAP };

        Value() = default;
        Value(std::string text) : _value(std::move(text)) {}
        Value(const char* text) : _value(std::string(text ? text : "")) {}
        Value(int number) : _value(number) {}
        Value(bool flag) : _value(flag) {}
        Value(int64_t number) : _value(number) {}
        Value(StringMap map) : _value(std::move(map)) {}

        Type getType() const { return static_cast<Type>(_value.index()); }
        bool isNull() const { return getType() == Type::NONE; }
        // Each getter gives a neutral value ("", 0, false, empty) for another type.
        const std::string& asString() const;
        int asInt() const;
        bool asBool() const;
        int64_t asInt64() const;
        const StringMap& asMap() const;

        bool operator==(const Value& other) const { return _value == other._value; }
        bool operator!=(const Value& other) const { return _value != other._value; }

    private:
        std::variant<std::monostate, std::string, int, bool, int64_t, StringMap> _value;
    };

    using Handler = std::function<Value(const std::vector<Value>& args)>;

    // One static call as the native side made it.
    struct Call {
        std::string classPath;
        std::string method;
        std::string signature;
        std::vector<Value> args;
    };

    // Makes the static method exist; a second registration of the same method replaces its handler.
    static void registerStatic(const std::string& classPath, const std::string& name,
                               const std::string& signature, Handler handler);
    // Every static call made, in call order.
    static std::vector<Call> calls();
    // Forgets registrations, calls and every Java object, and points the bridge at the fake VM.
    static void reset();

    static JNIEnv* env();
    static JavaVM* vm();
    // Java objects alive (local references not yet deleted, strings included).
    static size_t liveObjectCount();
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

// A variant of the few kinds of plain data loaders and user info carry: numbers, text, lists and maps.
class Value {
public:
    enum class Type { NONE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP };

    static const Value Null;

    Value() = default;
    Value(int v) : _type(Type::INTEGER) { _number.i = v; }
    Value(float v) : _type(Type::FLOAT) { _number.f = v; }
    Value(double v) : _type(Type::DOUBLE) { _number.d = v; }
    Value(bool v) : _type(Type::BOOLEAN) { _number.b = v; }
    Value(const char* v) : _type(Type::STRING), _string(v ? v : "") {}
    Value(const std::string& v) : _type(Type::STRING), _string(v) {}
    Value(const ValueVector& v);
    Value(const ValueMap& v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    // Scalars convert between each other and from text ("true"/"false", numbers); anything else gives 0.
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    // The stored list or map; an empty one for other kinds.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

private:
    void reset();
    void copyFrom(const Value& other);

    Type _type = Type::NONE;
    union {
        int i;
        float f;
        double d;
        bool b;
    } _number{};
    std::string _string;
    std::unique_ptr<ValueVector> _vector;
    std::unique_ptr<ValueMap> _map;
};

}  // namespace engine

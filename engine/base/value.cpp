/*
 * Stores one tagged value: scalars share a union read according to _type, text sits in a string,
 * and lists and maps live on the heap. Copies are deep, down through nested lists and maps, while
 * moves hand the contents over and leave the source as NONE. The converting getters switch on the
 * tag and give a zero, false or empty result for kinds they do not convert.
 */
#include "engine/base/value.h"

#include <cstdlib>

#include "engine/base/saturating.h"
#include "engine/base/string_utils.h"

namespace engine {

const Value Value::Null;

Value::Value(const ValueVector& v) : _type(Type::VECTOR), _vector(std::make_unique<ValueVector>(v)) {}

Value::Value(const ValueMap& v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(v)) {}

// The members start from their defaults (NONE, null pointers). copyFrom relies on that, as it does
// not clear a list or map that other lacks.
Value::Value(const Value& other) {
    copyFrom(other);
}

Value::Value(Value&& other) noexcept
    : _type(other._type),
      _number(other._number),
      _string(std::move(other._string)),
      _vector(std::move(other._vector)),
      _map(std::move(other._map)) {
    // The tag and number were only copied and a moved-from string has unspecified contents, so the
    // source is reset to a plain NONE.
    other.reset();
}

Value::~Value() = default;

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The full copy is made before this value changes. An allocation that throws leaves the
        // old contents in place, and other may even be an element of this value's own list.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        _type = other._type;
        _number = other._number;
        _string = std::move(other._string);
        _vector = std::move(other._vector);
        _map = std::move(other._map);
        other.reset();
    }
    return *this;
}

// Kinds must match exactly: Value(1) and Value(1.0) differ although asInt gives 1 for both.
bool Value::operator==(const Value& other) const {
    if (_type != other._type) return false;
    switch (_type) {
        case Type::NONE:
            return true;
        case Type::INTEGER:
            return _number.i == other._number.i;
        case Type::FLOAT:
            return _number.f == other._number.f;
        case Type::DOUBLE:
            return _number.d == other._number.d;
        case Type::BOOLEAN:
            return _number.b == other._number.b;
        case Type::STRING:
            return _string == other._string;
        case Type::VECTOR:
            // The pointer is set whenever the tag is VECTOR, since constructors, copies, moves and
            // reset change both together; the same holds for MAP.
            return *_vector == *other._vector;
        case Type::MAP:
            return *_map == *other._map;
    }
    return false;
}

void Value::reset() {
    _type = Type::NONE;
    _number = {};
    _string.clear();
    _vector.reset();
    _map.reset();
}

void Value::copyFrom(const Value& other) {
    _type = other._type;
    _number = other._number;
    _string = other._string;
    if (other._vector) _vector = std::make_unique<ValueVector>(*other._vector);
    if (other._map) _map = std::make_unique<ValueMap>(*other._map);
}

int Value::asInt() const {
    switch (_type) {
        case Type::INTEGER:
            return _number.i;
        case Type::FLOAT:
            return SaturatingCast<int>(_number.f);
        case Type::DOUBLE:
            return SaturatingCast<int>(_number.d);
        case Type::BOOLEAN:
            return _number.b ? 1 : 0;
        // Text such as "12px" gives 12, "3.7" gives 3 and "abc" gives 0. The detour through double
        // rounds only beyond 2^53, far outside the range of int, so results that fit stay exact.
        case Type::STRING:
            // Leading digits only, as atoi reads them, but held at the ends of the range.
            return SaturatingCast<int>(static_cast<double>(std::strtoll(_string.c_str(), nullptr, 10)));
        default:
            return 0;
    }
}

// Other kinds pass through double and are then narrowed: the integer 16777217 becomes 16777216.
float Value::asFloat() const {
    return _type == Type::FLOAT ? _number.f : static_cast<float>(asDouble());
}

double Value::asDouble() const {
    switch (_type) {
        case Type::INTEGER:
            return _number.i;
        case Type::FLOAT:
            return _number.f;
        case Type::DOUBLE:
            return _number.d;
        case Type::BOOLEAN:
            return _number.b ? 1.0 : 0.0;
        case Type::STRING:
            return std::strtod(_string.c_str(), nullptr);
        default:
            return 0.0;
    }
}

bool Value::asBool() const {
    switch (_type) {
        case Type::INTEGER:
            return _number.i != 0;
        case Type::FLOAT:
            return _number.f != 0.0f;
        case Type::DOUBLE:
            return _number.d != 0.0;
        case Type::BOOLEAN:
            return _number.b;
        case Type::STRING:
            // The match is exact, so "0.0" counts as true.
            return !_string.empty() && _string != "0" && _string != "false";
        default:
            return false;
    }
}

std::string Value::asString() const {
    switch (_type) {
        case Type::INTEGER:
            return StringUtils::toString(_number.i);
        case Type::FLOAT:
            return StringUtils::toString(_number.f);
        case Type::DOUBLE:
            return StringUtils::toString(_number.d);
        case Type::BOOLEAN:
            return _number.b ? "true" : "false";
        case Type::STRING:
            return _string;
        default:
            return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    // The static empty list lets the getter return a reference for every kind. A reference to a
    // stored list is good only while this value keeps that list.
    static const ValueVector s_empty;
    return _vector ? *_vector : s_empty;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap s_empty;
    return _map ? *_map : s_empty;
}

}  // namespace engine

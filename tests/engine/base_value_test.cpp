/*
 * Covers the engine's basic data types: number and text conversion, the variant Value, and the
 * byte buffer Data. Conversions from a Value never fail; input that does not fit gives a limit,
 * zero or an empty result. Containers inside a Value are owned by it, so copies are independent,
 * and Data carries its own length so that zero bytes survive.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "engine/base/data.h"
#include "engine/base/string_utils.h"
#include "engine/base/value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
namespace StringUtils = engine::StringUtils;

namespace {

TEST(StringUtils, FloatTextIsTheShortestThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    };
    // Trailing zeros are dropped, and digits are added only as far as needed to tell the float
    // from its neighbours, which takes eight for a third.
    const Case cases[] = {{1.5f, "1.5"},
                          {0.1f, "0.1"},
                          {100.0f, "100"},
                          {-2.25f, "-2.25"},
                          {0.0f, "0"},
                          {1.0f / 3.0f, "0.33333334"},
                          {16777216.0f, "16777216"},
                          {1e-7f, "1e-07"}};
    for (const Case& c : cases) {
        std::string text = StringUtils::toString(c.value);
        EXPECT_EQ(text, c.text);
        // Parsed as a double and then narrowed, the text must give back exactly the same float.
        EXPECT_EQ(static_cast<float>(std::strtod(text.c_str(), nullptr)), c.value) << text;
    }
    EXPECT_EQ(StringUtils::toString(0.1), "0.1");
    // This double differs from 0.3 in its last bits, so the text needs all 17 digits.
    EXPECT_EQ(StringUtils::toString(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(StringUtils::toString(-42), "-42");
    // This is 2^53 + 1, which a double cannot hold; going through one would print a different
    // number.
    EXPECT_EQ(StringUtils::toString(9007199254740993LL), "9007199254740993");
}

TEST(StringUtils, FormatsTextOfAnyLengthAndCountsCodePoints) {
    // Long enough that a small fixed buffer would cut the text short.
    std::string longText(5000, 'x');
    EXPECT_EQ(StringUtils::format("%s|%d", longText.c_str(), 7), longText + "|7");
    EXPECT_EQ(StringUtils::format("%s", ""), "");
    EXPECT_EQ(StringUtils::utf8Length(""), 0u);
    EXPECT_EQ(StringUtils::utf8Length("abc"), 3u);
    EXPECT_EQ(StringUtils::utf8Length("\xE9\x87\x91\xE5\xB8\x81 x"), 4u);  // two CJK characters, space, x
    EXPECT_EQ(StringUtils::utf8Length("\xF0\x9F\x92\xB0"), 1u);            // one four-byte character
}

TEST(Value, IntegersOfOutOfRangeNumbersSaturate) {
    // Out-of-range values must be caught before the cast, which is undefined in C++ for them.
    // In-range fractions are cut toward zero, so -2.9 gives -2, and not-a-number gives 0.
    const std::pair<Value, int> cases[] = {
        {Value(std::nan("")), 0},
        {Value(3e9), INT_MAX},
        {Value(-3e9), INT_MIN},
        {Value(std::numeric_limits<float>::infinity()), INT_MAX},
        {Value(-2.9f), -2},
        {Value("99999999999999999999"), INT_MAX},
        {Value("-5000000000"), INT_MIN},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(value.asInt(), expected) << value.asString();
}

TEST(Value, ScalarsConvertBetweenKinds) {
    struct Case {
        Value value;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    // Text is read by content: "12.75" gives the integer 12, and "false" is false although it is
    // not empty. A null Value reads as zero, false and empty text.
    const Case cases[] = {
        {Value(7), 7, 7.0, true, "7"},
        {Value(2.5f), 2, 2.5, true, "2.5"},
        {Value(0.0), 0, 0.0, false, "0"},
        {Value(true), 1, 1.0, true, "true"},
        {Value("12.75"), 12, 12.75, true, "12.75"},
        {Value("false"), 0, 0.0, false, "false"},
        {Value(), 0, 0.0, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.asInt(), c.asInt) << c.asString;
        EXPECT_EQ(c.value.asDouble(), c.asDouble) << c.asString;
        EXPECT_EQ(c.value.asBool(), c.asBool) << c.asString;
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(Value, NestedContainersCopyDeeply) {
    ValueMap inner{{"n", Value(1)}};
    ValueMap outer{{"list", Value(ValueVector{Value("a"), Value(inner)})}};
    Value original(outer);
    Value copy = original;
    EXPECT_EQ(copy, original);
    EXPECT_EQ(copy.getType(), Value::Type::MAP);
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector().at(1).asValueMap().at("n").asInt(), 1);

    // Overwriting the original must leave the copy's nested map intact.
    original = Value(3);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy.asValueMap().size(), 1u);
    // Asking an integer for its map gives an empty map instead of an error.
    EXPECT_TRUE(original.asValueMap().empty());
    Value moved = std::move(copy);
    // A moved-from Value is expected to be null, so it may still be queried.
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(moved.asValueMap().at("list").asValueVector().size(), 2u);
}

TEST(Data, KeepsZeroBytes) {
    // The size is passed separately because a zero byte would end a C string after 'a'.
    const unsigned char bytes[] = {'a', 0, 'b', 0};
    engine::Data data(bytes, sizeof(bytes));
    EXPECT_EQ(data.getSize(), 4u);
    EXPECT_EQ(data.getBytes()[3], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize()),
              std::string("a\0b\0", 4));
    data.clear();
    EXPECT_TRUE(data.isNull());
    EXPECT_EQ(data.getBytes(), nullptr);
}

}  // namespace

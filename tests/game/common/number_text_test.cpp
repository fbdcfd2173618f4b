// The fast number readers against the C functions they stand in for: every form the C functions take
// (blanks, signs, hexadecimal, out of range, infinities) gives the same value and the same "no number".

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "common/tools.h"

namespace {

const char* const kTexts[] = {
    "0",
    "42",
    "-7",
    "+5",
    " 12",
    "\t-3",
    "12abc",
    "abc",
    "",
    "-",
    "+",
    ".5",
    "5.",
    "-.25e2",
    "1e10",
    "1e400",
    "-1e400",
    "1e-400",
    "0x1A",
    "-0x1p3",
    "0X10",
    "inf",
    "-Infinity",
    "nan",
    "1,2",
    "3|4",
    "007",
    "-0",
    "99999999999999999999",
    "-9223372036854775808",
    "2147483648",
    "1.5e",
    ". 5",
    "- 5",
};

template <class T>
bool SameNumber(T a, T b) {
    return (std::isnan(static_cast<double>(a)) && std::isnan(static_cast<double>(b))) || a == b;
}

// The fast reader of T gives what the C function gives, or "no number" where the C function reads nothing.
template <class T, class CRead, class FastRead>
void ExpectReadAlike(const char* text, CRead cRead, FastRead fastRead) {
    char* end = nullptr;
    const T expected = cRead(text, &end);
    const bool read = end != text;
    T value = -1;
    EXPECT_EQ(fastRead(text, value), read);
    if (read) {
        EXPECT_TRUE(SameNumber(value, expected)) << value << " against " << expected;
    }
}

TEST(NumberTextTest, LeadingNumbersReadAsTheCFunctionsReadThem) {
    for (const char* text : kTexts) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        ExpectReadAlike<long>(
            text, [](const char* s, char** e) { return std::strtol(s, e, 10); }, ReadLeadingLong);
        ExpectReadAlike<double>(
            text, [](const char* s, char** e) { return std::strtod(s, e); }, ReadLeadingDouble);
        ExpectReadAlike<float>(
            text, [](const char* s, char** e) { return std::strtof(s, e); }, ReadLeadingFloat);
        EXPECT_EQ(IntOfText(text), std::atoi(text));
        EXPECT_TRUE(SameNumber(FloatOfText(text), static_cast<float>(std::strtod(text, nullptr))));
    }
}

TEST(NumberTextTest, APieceIsReadToItsEndOnly) {
    const std::string_view list = "12,0x10, 7";
    EXPECT_EQ(IntOfText(list.substr(0, 1)), 1);            // "1" of "12": the fast path
    EXPECT_EQ(FloatOfText(list.substr(3, 3)), 1.0f);       // "0x1" of "0x10": the C function on a copy
    EXPECT_EQ(GetNumberFromString(list.substr(8, 1)), 0);  // " 7" cut before its digit
    EXPECT_EQ(GetNumberFromString(list.substr(8, 2)), 7);
}

}  // namespace

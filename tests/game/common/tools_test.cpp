/*
 * Pins the shared helper functions one group at a time: money and number texts, splitting, packed
 * files, time, geometry, bits and the Java map. Most cases sit on a boundary, such as the last
 * value before a unit changes or a text exactly as long as a tag. Tests that replace shared engine
 * state, such as the wall clock or the fake Java side, put it back before they end.
 */
#include "common/tools.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../game_fixture.h"
#include "common/resource_key.h"
#include "engine/jni/fake_java.h"
#include "engine/jni/java_bridge.h"
#include "engine/platform/clock.h"
#include "engine/platform/random_helper.h"

using engine::Vec2;

namespace {

struct MoneyCase {
    int64_t value;
    const char* text;
};

// The number of decimals follows the digits before the point: 1000 shows two, 12345 one and 123456
// none. That choice comes before rounding, so 9999 / 1000 = 9.999 is printed with two decimals and
// becomes 10.00K, not 10.0K.
TEST(GetMoneyString, EveryUnitAndItsRounding) {
    const MoneyCase cases[] = {
        {-5, "-5"},
        {0, "0"},
        {999, "999"},
        {1000, "1.00K"},
        {9999, "10.00K"},  // float rounding
        {12345, "12.3K"},
        {99999, "100.0K"},
        {100000, "100K"},
        {123456, "123K"},  // integer division truncates
        {999999, "999K"},
        {1000000, "1.00M"},
        {25500000, "25.5M"},
        {999999999, "999M"},
        {1000000000, "1.00B"},
        {150000000000LL, "150B"},
        {1000000000000LL, "1.00T"},
        {999999999999999LL, "1000T"},  // float division rounds up before the cut
        {1000000000000000LL, "1.00P"},
        {123400000000000000LL, "123P"},
        {1000000000000000000LL, "000"},
    };
    for (const MoneyCase& c : cases) EXPECT_EQ(GetMoneyString(c.value), c.text) << c.value;
}

// Thousands and millions start once four digits no longer suffice, at 10000 and 10000000, but
// billions start at 1000000000 already, which gives 1 B and not 1000 M. Negative amounts are
// passed through without a unit.
TEST(GetMoneyUnit, FourDigitFormAndItsUnit) {
    struct Case {
        int64_t value;
        int64_t shown;
        char unit;
    };
    const Case cases[] = {
        {-20000, -20000, ' '}, {9999, 9999, ' '},     {10000, 10, 'K'},     {9999999, 9999, 'K'},
        {10000000, 10, 'M'},   {999999999, 999, 'M'}, {1000000000, 1, 'B'}, {12345678901LL, 12, 'B'},
    };
    for (const Case& c : cases) {
        // The odd start value shows that the unit is written even when it is a blank.
        char unit = '?';
        EXPECT_EQ(Get4NumMoney(c.value, &unit), c.shown) << c.value;
        EXPECT_EQ(unit, c.unit) << c.value;
        EXPECT_EQ(GetMoneyUnit(c.value), c.unit) << c.value;
    }
    // The unit pointer is optional.
    EXPECT_EQ(Get4NumMoney(50000, nullptr), 50);
}

TEST(GetNumberString, GroupsOfThreeFromTheRight) {
    EXPECT_EQ(GetNumberString(1234567, ','), "1,234,567");
    EXPECT_EQ(GetNumberString(123456, '.'), "123.456");
    EXPECT_EQ(GetNumberString(12, ','), "12");
    EXPECT_EQ(GetNumberString(-1234, ','), "-1,234");
    // The sign does not count as a digit, or a separator would follow it directly.
    EXPECT_EQ(GetNumberString(-123, ','), "-123");
}

TEST(FuncSplit, KeepsInnerEmptyPiecesDropsTheTrailingOne) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a"}},
        {",a", {"", "a"}},
        {"1,2,", {"1", "2"}},
        {"", {}},
        {"\n1,2", {}},
        {"\r1", {}},
        {"one", {"one"}},
    };
    // The returning form gives no pieces at all for a text that begins with a line feed or
    // carriage return.
    for (const Case& c : cases) EXPECT_EQ(Func_Split(c.text, ','), c.pieces) << c.text;

    std::vector<std::string> out = {"kept"};
    Func_Split("\nx", ',', out);  // the appending form only skips an empty text
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "\nx"}));
}

TEST(FuncSplit, NumberForms) {
    // A piece that is no number becomes 0 and keeps its place, so the positions of the others do
    // not shift.
    EXPECT_EQ(Func_Split_Int("3,x,-7", ','), (std::vector<int>{3, 0, -7}));
    EXPECT_EQ(Func_Split_Float("0.5|abc|2", '|'), (std::vector<float>{0.5f, 0.0f, 2.0f}));
    // The first number is 2 to the power of 40, which does not fit in 32 bits; a blank before a
    // number is skipped.
    EXPECT_EQ(Func_Split_Int64("1099511627776, -5,z", ','), (std::vector<int64_t>{1099511627776LL, -5, 0}));
    EXPECT_EQ(GetNumberFromString("  42abc"), 42);
    EXPECT_EQ(GetNumberFromString("abc"), 0);
    EXPECT_EQ(GetNumberFromString("-9223372036854775808"), INT64_MIN);
}

TEST(XorCrypt, TwiceRestoresAndTheKeyCycles) {
    unsigned char buf[] = {0, 0, 0, 0, 0, 'x'};
    // XOR with zero gives the key itself, so the zeroed buffer shows which key byte met each
    // position. The length must be passed, because the key holds a zero byte.
    XorCrypt("ab\0", 3, buf, 6);
    EXPECT_EQ(buf[0], 'a');
    EXPECT_EQ(buf[1], 'b');
    EXPECT_EQ(buf[2], 0);  // the key's zero byte takes part in the cycle
    EXPECT_EQ(buf[3], 'a');
    // The same call undoes itself, as a value XORed twice with the same byte comes back.
    XorCrypt("ab\0", 3, buf, 6);
    EXPECT_EQ(std::vector<unsigned char>(buf, buf + 6), (std::vector<unsigned char>{0, 0, 0, 0, 0, 'x'}));
}

using EncFileTest = GameFixture;

TEST_F(EncFileTest, PackedAndPlainFilesReadTheSame) {
    const std::string xml = "<root><row id=\"1\"/></root>";
    SetFile("Config/Packed.xml", EncodeEncFileData(xml));
    SetFile("Config/Plain.xml", xml);
    // Looks past the tag to show that the body is changed too, and not just prefixed.
    EXPECT_NE(EncodeEncFileData(xml).substr(kEncFileTagLength), xml);
    EXPECT_EQ(GetEncFileData("Config/Packed.xml"), xml);
    EXPECT_EQ(GetEncFileData("Config/Plain.xml"), xml);
    // A missing file reads as empty text, so the result does not tell it from an empty one.
    EXPECT_EQ(GetEncFileData("Config/Missing.xml"), "");
}

TEST_F(EncFileTest, TagBoundaries) {
    EXPECT_EQ(DecodeEncFileData(kEncFileTag), "");                 // exactly the tag
    EXPECT_EQ(DecodeEncFileData("!T@H#E$n%"), "!T@H#E$n%");        // nine bytes stay as they are
    EXPECT_EQ(DecodeEncFileData(std::string("ab\0cd", 5)), "ab");  // the text ends at a zero byte
    // The cut at a zero byte applies to packed data as well, so these functions suit text and not
    // binary content.
    std::string zeroInside = EncodeEncFileData(std::string("xy\0z", 4));
    EXPECT_EQ(DecodeEncFileData(zeroInside), "xy");
}

TEST(TimeText, MinutesAreNotWrappedIntoHours) {
    EXPECT_EQ(ConvertSecToString(3599), "59:59");
    EXPECT_EQ(ConvertSecToString(3600), "60:00");
    // 3725 = 1 x 3600 + 2 x 60 + 5.
    EXPECT_EQ(ConvertSecToStringHour(3725), "01:02:05");
    int h = -1, m = -1, s = -1;
    ConvertSec(3725, h, m, s);
    EXPECT_EQ((std::vector<int>{h, m, s}), (std::vector<int>{1, 2, 5}));
    // 125500 ms is 125 whole seconds; the remaining 500 ms are dropped.
    ConvertMSToMinSec(125500, m, s);
    EXPECT_EQ((std::vector<int>{m, s}), (std::vector<int>{2, 5}));
}

TEST(TimeText, HourMinSecSetsOnlyWhatItReaches) {
    // The sevens reveal which outputs are left untouched. Callers have to set all three
    // beforehand, since a short time does not write them.
    int h = 7, m = 7, s = 7;
    ConvertMSToHourMinSec(60000, h, m, s);  // one minute exactly: nothing set
    EXPECT_EQ((std::vector<int>{h, m, s}), (std::vector<int>{7, 7, 7}));
    // Past one minute, minutes and seconds are set but the hour keeps its old 7.
    ConvertMSToHourMinSec(61000, h, m, s);
    EXPECT_EQ((std::vector<int>{h, m, s}), (std::vector<int>{7, 1, 1}));
    ConvertMSToHourMinSec(3723000, h, m, s);  // 62 minutes 3 seconds
    EXPECT_EQ((std::vector<int>{h, m, s}), (std::vector<int>{1, 2, 3}));
}

TEST(Time, ReadsTheEngineWallClock) {
    engine::Clock::setWallTimeForTest(1700000123.75);
    EXPECT_EQ(GetCurrentTimeS(), 1700000123);
    // The result is in seconds with the fraction kept, although the name ends in MS.
    EXPECT_DOUBLE_EQ(GetCurrentTimeMS(), 1700000123.75);
    // The test time is shared engine state and would otherwise leak into later tests.
    engine::Clock::useRealClock();
}

TEST(Geometry, Angles) {
    // The lengths of the vectors do not matter, and the angle has no sign.
    EXPECT_NEAR(GetAngleBetweenVec2(Vec2(1, 0), Vec2(0, 5)), 90.0f, 1e-3f);
    EXPECT_NEAR(GetAngleBetweenVec2(Vec2(1, 1), Vec2(2, 2)), 0.0f, 0.05f);
    EXPECT_NEAR(GetAngleBetweenVec2(Vec2(1, 0), Vec2(-1, 0)), 180.0f, 1e-3f);
    // Clockwise is positive, as the engine rotates.
    EXPECT_NEAR(GetAngleFromVecTo(Vec2(0, 1), Vec2(1, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(GetAngleFromVecTo(Vec2(1, 0), Vec2(0, 1)), -90.0f, 1e-3f);
}

TEST(Geometry, ReachOrPassOnBothAxes) {
    EXPECT_TRUE(IsReachOrPass(Vec2(5, 5), Vec2(5, 5), Vec2(1, 1)));
    // Both axes must have arrived: x = 6 is past 5, but y = 4 is not there yet.
    EXPECT_FALSE(IsReachOrPass(Vec2(6, 4), Vec2(5, 5), Vec2(1, 1)));
    EXPECT_TRUE(IsReachOrPass(Vec2(4, 6), Vec2(5, 5), Vec2(-1, 1)));
    // Moving left, x = 6 still has to come down to 5, so the sign of the direction decides what
    // counts as passed.
    EXPECT_FALSE(IsReachOrPass(Vec2(6, 6), Vec2(5, 5), Vec2(-1, 1)));
}

TEST(Interpolation, StopsAtTheTarget) {
    EXPECT_EQ(GradReachTargetValue(100, 10, 30.0f, 0.5f), 25);
    EXPECT_EQ(GradReachTargetValue(100, 90, 30.0f, 1.0f), 100);
    // The step is the remaining distance divided by the last argument: 100 / 4 = 25. Below, 1 /
    // 0.5 = 2 would overshoot 100.
    EXPECT_EQ(ReachTargetValueInTime(100, 0, 4.0f), 25);
    EXPECT_EQ(ReachTargetValueInTime(100, 99, 0.5f), 100);
}

TEST(RandInVector, DrawsWithoutRepetition) {
    engine::RandomHelper::seed(7);
    std::vector<int> drawn = RandInVector({1, 2, 3, 4, 5}, 3);
    ASSERT_EQ(drawn.size(), 3u);
    // Sorting comes first because std::unique finds equal neighbours and nothing else.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(std::unique(drawn.begin(), drawn.end()), drawn.end());
    // Asking for more than there is gives as many as there are.
    EXPECT_EQ(RandInVector({1, 2}, 5).size(), 2u);
    EXPECT_TRUE(RandInVector({}, 2).empty());
}

TEST(Bits, GetAndSet) {
    EXPECT_EQ(GetIntBit(0b1010, 1), 1);
    EXPECT_EQ(GetIntBit(0b1010, 2), 0);
    EXPECT_EQ(GetIntBit(-1, 31), 1);
    // Bit 31 is the sign bit, so setting it alone gives the smallest int.
    EXPECT_EQ(SetIntBit(0, 31, true), INT32_MIN);
    EXPECT_EQ(SetIntBit(0b1111, 2, false), 0b1011);
    // An index outside 0 to 31 leaves the value unchanged.
    EXPECT_EQ(SetIntBit(5, 32, true), 5);
}

TEST(Strings, ReplaceFirstAndSlashes) {
    std::string s = "a-b-c";
    ReplaceString(s, "-", "+");
    EXPECT_EQ(s, "a+b-c");
    ReplaceString(s, "x", "y");
    EXPECT_EQ(s, "a+b-c");
    std::string path = "Image\\Tower\\a.png";
    // Despite its name, this turns backslashes into forward slashes.
    ForwardSlashToBackwardSlash(path);
    EXPECT_EQ(path, "Image/Tower/a.png");
}

TEST(Tools, SmallHelpers) {
    // The upper bound of a level belongs to it: 100 is still level 1.
    EXPECT_EQ(Tools::GetDPSLevel(100), 1);
    EXPECT_EQ(Tools::GetDPSLevel(101), 2);
    EXPECT_EQ(GetMoneyFromOfflineAndStealNum(3, 7), 630);  // 3 x 7 x 60 / 2
    EXPECT_EQ(GetMoneyFromOfflineAndStealNum(1, 1), 30);
}

}  // namespace

namespace {

TEST(ToolsJava, MapObjectHoldsThePairsInKeyOrder) {
    engine::FakeJava::reset();
    engine::FakeJava::StringMap received;
    // The handler writes to a local of this test by reference, so it must not be called once the
    // test has returned.
    engine::FakeJava::registerStatic("org/kestrel/cpp/AnalyticsManager", "putEvent",
                                     "(Ljava/lang/String;Ljava/util/Map;)V",
                                     [&](const std::vector<engine::FakeJava::Value>& args) {
                                         received = args[1].asMap();
                                         return engine::FakeJava::Value();
                                     });
    JNIEnv* env = engine::FakeJava::env();
    // The accented letter is two bytes of UTF-8 and has to survive the way to Java and back.
    jobject map = Tools::createJavaMapObject(env, {{"towerID", "101"}, {"key", "v\xC3\xA9"}});
    ASSERT_NE(map, nullptr);
    engine::JavaBridge::callStaticVoid("org/kestrel/cpp/AnalyticsManager", "putEvent",
                                       "(Ljava/lang/String;Ljava/util/Map;)V", "unlockTower", map);
    EXPECT_EQ(received, (engine::FakeJava::StringMap{{"key", "v\xC3\xA9"}, {"towerID", "101"}}));
    // The caller owns the returned local reference. With it deleted, a count of zero shows that
    // building the map left no helper objects behind.
    env->DeleteLocalRef(map);
    EXPECT_EQ(engine::FakeJava::liveObjectCount(), 0u);
    EXPECT_EQ(Tools::createJavaMapObject(nullptr, {}), nullptr);
    engine::FakeJava::reset();
}

}  // namespace

/*
 * Checks the controllable clock and the seeded random numbers. Both keep process-wide state behind
 * static calls, so the clock test resets the clock at both ends and the random tests seed before
 * they draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/random_helper.h"

using engine::Clock;
using engine::RandomHelper;

namespace {

TEST(Clock, TestClockMovesOnlyWhenToldOrWithFrames) {
    Clock::resetForTest();
    EXPECT_EQ(Clock::wallNowSeconds(), Clock::kTestWallTime);
    double monotonic = Clock::monotonicSeconds();

    Clock::advanceFrame(0.5f);
    EXPECT_DOUBLE_EQ(Clock::wallNowSeconds(), Clock::kTestWallTime + 0.5);
    EXPECT_DOUBLE_EQ(Clock::monotonicSeconds(), monotonic + 0.5);
    // With the link to frames cut, the next frame adds to frame time and count (0.5 + 0.25 = 0.75,
    // two frames) but leaves wall time alone.
    Clock::setAdvanceWithFramesForTest(false);
    Clock::advanceFrame(0.25f);
    EXPECT_DOUBLE_EQ(Clock::wallNowSeconds(), Clock::kTestWallTime + 0.5);
    EXPECT_DOUBLE_EQ(Clock::frameTimeSeconds(), 0.75);
    EXPECT_EQ(Clock::frameCount(), 2u);

    Clock::setWallTimeForTest(100.0);
    Clock::advanceWallTimeForTest(2.5);
    EXPECT_DOUBLE_EQ(Clock::wallNowSeconds(), 102.5);
    // 0.5 from the first frame plus 2.5 from the advance; setting the wall time to 100 does not
    // move the monotonic clock.
    EXPECT_DOUBLE_EQ(Clock::monotonicSeconds(), monotonic + 3.0);

    Clock::useRealClock();
    EXPECT_FALSE(Clock::isTestClock());
    EXPECT_GT(Clock::wallNowSeconds(), Clock::kTestWallTime);
    Clock::resetForTest();
}

TEST(RandomHelper, OneSeedRepeatsBothTheEngineAndTheCLibrarySequences) {
    // Alternates both generators, so a seed that missed either one would show up as a difference.
    auto draw = [] {
        std::vector<long> values;
        for (int i = 0; i < 5; ++i) {
            values.push_back(RandomHelper::random_int(0, 1000000));
            values.push_back(lrand48());
        }
        return values;
    };
    RandomHelper::seed(7);
    std::vector<long> first = draw();
    RandomHelper::seed(7);
    EXPECT_EQ(draw(), first);
    RandomHelper::seed(8);
    EXPECT_NE(draw(), first);
}

TEST(RandomHelper, RangesAreHalfOpenForRealsAndClosedForIntegers) {
    RandomHelper::seed(1);
    // Equal ends give that value, although a half-open range between them is empty.
    EXPECT_EQ(RandomHelper::random_real(2.5f, 2.5f), 2.5f);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        float real = RandomHelper::random_real(3.0f, 1.0f);  // reversed ends are swapped
        EXPECT_GE(real, 1.0f);
        EXPECT_LT(real, 3.0f);
        // No double lies between 1.0 and its next neighbour, so excluding the upper end leaves 1.0
        // as the only result.
        double tiny = RandomHelper::random_real(1.0, std::nextafter(1.0, 2.0));
        EXPECT_EQ(tiny, 1.0);
        // Reversed ends work for integers too; 2000 draws from 3, 4 and 5 are plenty to meet both
        // ends.
        int whole = engine::random_int(5, 3);
        EXPECT_GE(whole, 3);
        EXPECT_LE(whole, 5);
        sawLow |= whole == 3;
        sawHigh |= whole == 5;
        float unit = engine::rand_0_1();
        EXPECT_GE(unit, 0.0f);
        EXPECT_LT(unit, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

}  // namespace

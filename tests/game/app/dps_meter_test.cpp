/*
 * Feeds amounts and time steps to the meter and checks an average over at most five one-second
 * buckets, the current one included.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "app/dps_meter.h"

namespace {

TEST(DpsMeterTest, AveragesTheLastFiveSeconds) {
    DpsMeter meter;
    EXPECT_EQ(meter.GetCurDPS(), 0);
    meter.Add(120);
    EXPECT_EQ(meter.GetCurDPS(), 120) << "one bucket right after entry";
    meter.Update(0.5f);
    meter.Add(30);
    EXPECT_EQ(meter.GetCurDPS(), 150) << "still the first second";
    meter.Update(0.5f);
    EXPECT_EQ(meter.GetCurDPS(), 75) << "a second bucket opened";
    meter.Update(2.75f);  // two more whole seconds in one step, the fraction kept
    EXPECT_EQ(meter.GetCurDPS(), 150 / 4);
    // The 0.75 s kept from the last step completes a second, so five buckets share 150.
    meter.Update(0.25f);
    EXPECT_EQ(meter.GetCurDPS(), 150 / 5);
    meter.Update(1.0f);
    EXPECT_EQ(meter.GetCurDPS(), 0) << "the busy second dropped out after five quiet ones";
}

TEST(DpsMeterTest, HoldsAtTheTopInsteadOfOverflowing) {
    DpsMeter meter;
    meter.Add(INT64_MAX);
    meter.Add(INT64_MAX);
    EXPECT_EQ(meter.GetCurDPS(), INT64_MAX);
    meter.Update(1.0f);
    // Two full buckets exceed the range, so their sum holds at INT64_MAX before it is halved.
    meter.Add(INT64_MAX);
    EXPECT_EQ(meter.GetCurDPS(), INT64_MAX / 2);
}

}  // namespace

// Real-time pacing: whole game frames by the wall clock, presents dropped when drawing falls behind.

#include <gtest/gtest.h>

#include "frame_pacer.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(FramePacer, OneFramePerSixtiethOfASecond) {
    FramePacer pacer(kFrame);
    pacer.start(100.0);
    EXPECT_EQ(pacer.due(100.0), 1) << "the first frame is due at once";
    EXPECT_EQ(pacer.due(100.0 + kFrame / 2), 0);
    EXPECT_DOUBLE_EQ(pacer.nextFrameAt(), 100.0 + kFrame);
    EXPECT_EQ(pacer.due(100.0 + kFrame), 1);
}

TEST(FramePacer, FramesOwedRunTogetherAndTheirPresentsAreDropped) {
    FramePacer pacer(kFrame);
    pacer.start(0.0);
    pacer.ran(pacer.due(0.0), true);
    int owed = pacer.due(3.5 * kFrame);  // a slow picture: frames 1, 2 and 3 are due
    EXPECT_EQ(owed, 3);
    pacer.ran(owed, true);
    EXPECT_EQ(pacer.presentedFrames(), 2);
    EXPECT_EQ(pacer.droppedFrames(), 2);
    EXPECT_DOUBLE_EQ(pacer.nextFrameAt(), 4 * kFrame) << "the schedule keeps its beat";
}

TEST(FramePacer, FarBehindItCatchesUpOnlySoFarAndThenSlowsTheGame) {
    FramePacer pacer(kFrame);
    pacer.start(0.0);
    EXPECT_EQ(pacer.due(10.0), FramePacer::kMaxCatchUp);
    EXPECT_DOUBLE_EQ(pacer.nextFrameAt(), 10.0 + kFrame);
    EXPECT_EQ(pacer.due(10.0 + kFrame / 2), 0);
}

}  // namespace

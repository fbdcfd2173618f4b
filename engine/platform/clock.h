#pragma once

namespace engine {

// The wall clock and the frame clock. Production reads the system clock; tests switch to a clock that only
// moves when told to, or with each frame step.
class Clock {
public:
    // Seconds since the epoch, microsecond resolution.
    static double wallNowSeconds();
    // Seconds from an arbitrary start that never go backwards.
    static double monotonicSeconds();

    // The frame clock: game time and frames counted by the director's frame step.
    static double frameTimeSeconds();
    static unsigned long long frameCount();
    // Called once per frame step with its dt; in test mode it also moves the wall clock when asked to.
    static void advanceFrame(float dt);

    // Switches to the test clock at the given wall time (the monotonic clock keeps counting from where it
    // is).
    static void setWallTimeForTest(double seconds);
    static void advanceWallTimeForTest(double seconds);
    // In test mode, whether every frame step advances the wall clock by its dt (on by default).
    static void setAdvanceWithFramesForTest(bool advance);
    static bool isTestClock();
    // Back to the system clock.
    static void useRealClock();
    // Test clock at a fixed wall time, advancing with frames, frame clock at zero.
    static void resetForTest();

    static constexpr double kTestWallTime = 1700000000.0;
};

}  // namespace engine

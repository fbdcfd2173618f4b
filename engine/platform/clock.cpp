/*
 * Serves wall and monotonic time from the system clocks or, in test mode, from stored values that
 * move by explicit steps. One shared state holds the mode, both test times and the frame clock.
 * The frame clock counts in either mode, and advanceFrame passes its dt on to the test times only
 * in test mode with frame advancing on.
 */
#include "engine/platform/clock.h"

#include <chrono>

namespace engine {

namespace {

struct ClockState {
    bool testMode = false;
    bool advanceWithFrames = true;
    double testWall = 0.0;
    double testMonotonic = 0.0;
    double frameTime = 0.0;
    unsigned long long frames = 0;
};

ClockState& state() {
    static ClockState s_state;
    return s_state;
}

double systemWallSeconds() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count() / 1e6;
}

double systemMonotonicSeconds() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count() / 1e6;
}

}  // namespace

double Clock::wallNowSeconds() {
    return state().testMode ? state().testWall : systemWallSeconds();
}

double Clock::monotonicSeconds() {
    return state().testMode ? state().testMonotonic : systemMonotonicSeconds();
}

double Clock::frameTimeSeconds() {
    return state().frameTime;
}

unsigned long long Clock::frameCount() {
    return state().frames;
}

void Clock::advanceFrame(float dt) {
    ClockState& s = state();
    s.frameTime += dt;
    ++s.frames;
    if (s.testMode && s.advanceWithFrames) advanceWallTimeForTest(dt);
}

void Clock::setWallTimeForTest(double seconds) {
    ClockState& s = state();
    // Only the switch into test mode seeds the monotonic time, from the system clock; a later call
    // changes the wall time and leaves it alone.
    if (!s.testMode) s.testMonotonic = systemMonotonicSeconds();
    s.testMode = true;
    s.testWall = seconds;
}

void Clock::advanceWallTimeForTest(double seconds) {
    ClockState& s = state();
    // Entering test mode here starts from the present: a step of 5 gives the current wall time
    // plus 5.
    if (!s.testMode) setWallTimeForTest(systemWallSeconds());
    s.testWall += seconds;
    s.testMonotonic += seconds;
}

void Clock::setAdvanceWithFramesForTest(bool advance) {
    state().advanceWithFrames = advance;
}

bool Clock::isTestClock() {
    return state().testMode;
}

void Clock::useRealClock() {
    state().testMode = false;
}

void Clock::resetForTest() {
    ClockState& s = state();
    s = ClockState();
    s.testMode = true;
    s.testWall = kTestWallTime;
}

}  // namespace engine

/*
 * Checks the easing curves as plain functions of progress, without any scene or action. A table of
 * curves that share one signature drives the general rules: fixed end points and, for the in-out
 * ones, a continuous middle. The rate curves and the Bezier curve are then compared with values
 * worked out by hand. The Bezier curve takes four control values instead of one parameter, so it
 * is not in the table.
 */
#include "engine/actions/ease_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::ease::Curve;

// The name does more than label failures: isInOut reads it to choose the curves for the middle
// test.
struct NamedCurve {
    const char* name;
    Curve curve;
    float parameter;
};

// Each curve with a parameter that makes it non-trivial.
const NamedCurve kCurves[] = {
    {"linear", engine::ease::linear, 0},
    {"easeIn", engine::ease::easeIn, 2.5f},
    {"easeOut", engine::ease::easeOut, 2.5f},
    {"easeInOut", engine::ease::easeInOut, 2.5f},
    {"sineEaseIn", engine::ease::sineEaseIn, 0},
    {"sineEaseOut", engine::ease::sineEaseOut, 0},
    {"sineEaseInOut", engine::ease::sineEaseInOut, 0},
    {"exponentialEaseIn", engine::ease::exponentialEaseIn, 0},
    {"exponentialEaseOut", engine::ease::exponentialEaseOut, 0},
    {"exponentialEaseInOut", engine::ease::exponentialEaseInOut, 0},
    {"quadraticEaseIn", engine::ease::quadraticEaseIn, 0},
    {"quadraticEaseOut", engine::ease::quadraticEaseOut, 0},
    {"quadraticEaseInOut", engine::ease::quadraticEaseInOut, 0},
    {"cubicEaseIn", engine::ease::cubicEaseIn, 0},
    {"cubicEaseOut", engine::ease::cubicEaseOut, 0},
    {"cubicEaseInOut", engine::ease::cubicEaseInOut, 0},
    {"quarticEaseIn", engine::ease::quarticEaseIn, 0},
    {"quarticEaseOut", engine::ease::quarticEaseOut, 0},
    {"quarticEaseInOut", engine::ease::quarticEaseInOut, 0},
    {"quinticEaseIn", engine::ease::quinticEaseIn, 0},
    {"quinticEaseOut", engine::ease::quinticEaseOut, 0},
    {"quinticEaseInOut", engine::ease::quinticEaseInOut, 0},
    {"circleEaseIn", engine::ease::circleEaseIn, 0},
    {"circleEaseOut", engine::ease::circleEaseOut, 0},
    {"circleEaseInOut", engine::ease::circleEaseInOut, 0},
    {"backEaseIn", engine::ease::backEaseIn, 0},
    {"backEaseOut", engine::ease::backEaseOut, 0},
    {"backEaseInOut", engine::ease::backEaseInOut, 0},
    {"elasticEaseIn", engine::ease::elasticEaseIn, 0.3f},
    {"elasticEaseOut", engine::ease::elasticEaseOut, 0.3f},
    {"elasticEaseInOut", engine::ease::elasticEaseInOut, 0.45f},
    {"bounceEaseIn", engine::ease::bounceEaseIn, 0},
    {"bounceEaseOut", engine::ease::bounceEaseOut, 0},
    {"bounceEaseInOut", engine::ease::bounceEaseInOut, 0},
};

// Matches the text "InOut" with this exact case, so a table entry spelled otherwise would silently
// skip the middle test.
bool isInOut(const char* name) {
    return std::string(name).find("InOut") != std::string::npos;
}

TEST(EaseFunctions, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const NamedCurve& c : kCurves) {
        // An action relies on these two values to start without a jump and to finish on its
        // target.
        EXPECT_NEAR(c.curve(0, c.parameter), 0, 1e-6) << c.name;
        EXPECT_NEAR(c.curve(1, c.parameter), 1, 1e-6) << c.name;
    }
}

TEST(EaseFunctions, InOutCurvesMeetAtTheMiddleWithoutAJump) {
    for (const NamedCurve& c : kCurves) {
        if (!isInOut(c.name)) continue;
        // The samples lie 2e-5 apart, yet up to 1e-2 is allowed between them because a curve may
        // be very steep here. With the usual quarter-circle formula the in-out circle changes by
        // about 0.006 over this gap.
        const float below = c.curve(0.5f - 1e-5f, c.parameter);
        const float above = c.curve(0.5f + 1e-5f, c.parameter);
        EXPECT_NEAR(c.curve(0.5f, c.parameter), 0.5f, 1e-5) << c.name;
        EXPECT_NEAR(below, above, 1e-2) << c.name;
    }
}

TEST(EaseFunctions, RateEaseInIsExactlyThePower) {
    for (float rate : {0.5f, 1.0f, 2.0f, 3.7f}) {
        for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
            // A rate below one is valid too and makes the start fast: 0.25 at rate 0.5 gives 0.5.
            EXPECT_FLOAT_EQ(engine::ease::easeIn(t, rate), std::pow(t, rate)) << rate << " " << t;
        }
    }
}

TEST(EaseFunctions, RateEaseOutIsTheInverseRoot) {
    // Ease-out raises to 1/rate: the square root of 0.25 is 0.5. Ease-in-out halves a power on
    // each side: 0.5 × 0.5² = 0.125 at a quarter, and 1 - 0.125 = 0.875 at three quarters.
    EXPECT_FLOAT_EQ(engine::ease::easeOut(0.25f, 2), 0.5f);
    EXPECT_FLOAT_EQ(engine::ease::easeInOut(0.25f, 2), 0.125f);
    EXPECT_FLOAT_EQ(engine::ease::easeInOut(0.75f, 2), 0.875f);
}

TEST(EaseFunctions, DefaultBezierParametersAreTheIdentity) {
    for (float t : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f}) {
        // With evenly spaced control values the cubic terms add up to t(1-t)² + 2t²(1-t) + t³,
        // which is t.
        EXPECT_NEAR(engine::ease::bezier(t, 0, 1.0f / 3, 2.0f / 3, 1), t, 1e-6) << t;
    }
    // Only the two inner terms count here, each 3 × 0.125 = 0.375, so the sum is 0.75. A mix-up of
    // inner and outer values would show.
    EXPECT_FLOAT_EQ(engine::ease::bezier(0.5f, 0, 1, 1, 0), 0.75f);
}

}  // namespace

// The window's fit: the frame keeps its aspect in any window, and touches land where the picture shows them.

#include <gtest/gtest.h>

#include "letterbox.h"

namespace {

struct FitCase {
    int windowWidth;
    int windowHeight;
    Letterbox::Area area;
};

TEST(Letterbox, FitsTheFrameWithItsAspectAndCentresIt) {
    const FitCase cases[] = {
        {720, 1280, {0, 0, 720, 1280}},     // the frame's own size
        {360, 640, {0, 0, 360, 640}},       // scaled down, same shape
        {1000, 1280, {140, 0, 720, 1280}},  // wider: bars left and right
        {720, 1600, {0, 160, 720, 1280}},   // taller: bars above and below
        {1440, 1280, {360, 0, 720, 1280}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
        Letterbox box(720, 1280);
        box.fit(c.windowWidth, c.windowHeight);
        EXPECT_EQ(box.area().x, c.area.x);
        EXPECT_EQ(box.area().y, c.area.y);
        EXPECT_EQ(box.area().width, c.area.width);
        EXPECT_EQ(box.area().height, c.area.height);
    }
}

TEST(Letterbox, TouchesFollowTheScaleAndTheBars) {
    Letterbox box(720, 1280);
    box.fit(540, 1200);  // 540x960 picture 120 px below the top
    float x = 0;
    float y = 0;
    box.toFrame(270, 600, x, y);
    EXPECT_FLOAT_EQ(x, 360);
    EXPECT_FLOAT_EQ(y, 640);
    box.toFrame(0, 120, x, y);
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 0);
    box.toFrame(540, 60, x, y);  // on the top bar: above the frame
    EXPECT_FLOAT_EQ(x, 720);
    EXPECT_LT(y, 0);
}

TEST(Letterbox, TheFirstWindowShrinksOnlyToFitTheDesktop) {
    struct Case {
        int desktopWidth;
        int desktopHeight;
        int width;
        int height;
    };
    const Case cases[] = {
        {1920, 1400, 720, 1280},  // fits: the frame's own size
        {1920, 1016, 571, 1016},  // a 1080p desktop: scaled to its height, aspect kept
        {400, 2000, 400, 711},    // a narrow one: scaled to its width
        {0, 0, 720, 1280},        // unknown desktop: as asked
    };
    for (const Case& c : cases) {
        Letterbox::Area window = Letterbox::initialWindow(720, 1280, c.desktopWidth, c.desktopHeight);
        EXPECT_EQ(window.width, c.width) << c.desktopWidth << "x" << c.desktopHeight;
        EXPECT_EQ(window.height, c.height) << c.desktopWidth << "x" << c.desktopHeight;
    }
}

}  // namespace

/*
 * Pins down the engine's vector, rectangle and matrix arithmetic with small tables of inputs and
 * hand-computed results. Angles are in radians and grow counter-clockwise, rectangles include
 * their edges, and a matrix product applies its rightmost factor first. Results that pass through
 * trigonometry or inversion are compared within a tolerance, while simple sums and products are
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/geometry.h"
#include "engine/base/mat4.h"

using engine::Mat4;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;

namespace {

const float kPi = 3.14159265358979f;

TEST(Vec2, NormalisingKeepsZeroAtZeroAndScalesOthersToOne) {
    // The extreme values matter because squaring them leaves float range: 1e-30 squared underflows
    // to 0 and 1e30 squared overflows to infinity, yet both vectors must still come out with
    // length 1.
    const Vec2 cases[] = {{0, 0}, {-0.0f, 0}, {3, 4}, {1e-30f, 0}, {0, -1e-38f}, {1e30f, 1e30f}};
    for (const Vec2& v : cases) {
        Vec2 n = v.getNormalized();
        EXPECT_FALSE(std::isnan(n.x) || std::isnan(n.y)) << v.x << "," << v.y;
        // Negative zero equals zero, so {-0.0f, 0} takes this branch too.
        if (v.x == 0 && v.y == 0) {
            EXPECT_EQ(n, Vec2::ZERO);
        } else {
            EXPECT_NEAR(n.length(), 1.0f, 1e-6f) << v.x << "," << v.y;
        }
    }
}

TEST(Vec2, AnglesAndRotationsTurnCounterClockwise) {
    struct Case {
        Vec2 point, pivot;
        float radians;
        Vec2 expected;
    };
    // The third row shows the pivot at work: (2, 1) lies at offset (1, 0) from (1, 1), half a turn
    // makes that (-1, 0), and adding the pivot back gives (0, 1).
    const Case cases[] = {
        {{1, 0}, {0, 0}, kPi / 2, {0, 1}},
        {{1, 0}, {0, 0}, -kPi / 2, {0, -1}},
        {{2, 1}, {1, 1}, kPi, {0, 1}},
        {{1, 0}, {0, 0}, kPi / 4, {std::sqrt(0.5f), std::sqrt(0.5f)}},
    };
    for (const Case& c : cases) {
        Vec2 turned = c.point.rotateByAngle(c.pivot, c.radians);
        EXPECT_TRUE(turned.fuzzyEquals(c.expected, 1e-5f)) << turned.x << "," << turned.y;
    }

    // The member getAngle is signed, so swapping the vectors flips the result, while the static
    // angle gives the unsigned angle between them.
    EXPECT_NEAR(Vec2(1, 0).getAngle(Vec2(0, 1)), kPi / 2, 1e-6f);
    EXPECT_NEAR(Vec2(0, 1).getAngle(Vec2(1, 0)), -kPi / 2, 1e-6f);
    EXPECT_NEAR(Vec2::angle(Vec2(0, 1), Vec2(1, 0)), kPi / 2, 1e-6f);
    EXPECT_NEAR(Vec2::angle(Vec2(2, 0), Vec2(-3, 0)), kPi, 1e-6f);
    EXPECT_NEAR(Vec2::angle(Vec2(2, 2), Vec2(1, 1)), 0.0f, 1e-3f);
    EXPECT_NEAR(Vec2(0, 1).getAngle(), kPi / 2, 1e-6f);
    // The z part of the 3D cross product: 1 * 4 - 2 * 3 = -2.
    EXPECT_EQ(Vec2(1, 2).cross(Vec2(3, 4)), -2.0f);
}

TEST(Rect, EdgesCountForContainmentAndTouchingCountsAsIntersecting) {
    const Rect box(10, 20, 30, 40);
    struct PointCase {
        Vec2 point;
        bool inside;
    };
    const PointCase points[] = {{{10, 20}, true},      {{40, 60}, true},     {{25, 60}, true},
                                {{40.01f, 30}, false}, {{9.99f, 30}, false}, {{25, 60.01f}, false},
                                {{25, 40}, true}};
    for (const PointCase& c : points) {
        EXPECT_EQ(box.containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
    }

    struct RectCase {
        Rect other;
        bool intersects;
    };
    // The box spans x 10 to 40 and y 20 to 60. The second rectangle meets it just at the corner
    // (10, 20), which still counts.
    const RectCase rects[] = {{{40, 20, 5, 5}, true},    {{0, 0, 10, 20}, true},     {{-5, 60, 100, 1}, true},
                              {{15, 25, 1, 1}, true},    {{40.5f, 20, 5, 5}, false}, {{10, 61, 5, 5}, false},
                              {{0, 0, 9.9f, 100}, false}};
    for (const RectCase& c : rects) {
        EXPECT_EQ(box.intersectsRect(c.other), c.intersects) << c.other.origin.x << "," << c.other.origin.y;
        // Intersection must not depend on which rectangle is asked.
        EXPECT_EQ(c.other.intersectsRect(box), c.intersects);
    }

    EXPECT_EQ(box.unionWithRect(Rect(0, 0, 5, 5)), Rect(0, 0, 40, 60));
    EXPECT_EQ(box.getMidX(), 25.0f);
    EXPECT_EQ(box.getMaxY(), 60.0f);
}

TEST(Mat4, ComposesInColumnOrderAndInverts) {
    // Scale, then turn a quarter, then move: (1, 0) -> (2, 0) -> (0, 2) -> (10, 12).
    Mat4 transform =
        Mat4::createTranslation(10, 10, 0) * Mat4::createRotationZ(kPi / 2) * Mat4::createScale(2, 2, 1);
    Vec2 moved = transform.transformPoint(Vec2(1, 0));
    EXPECT_NEAR(moved.x, 10.0f, 1e-5f);
    EXPECT_NEAR(moved.y, 12.0f, 1e-5f);
    // A direction is scaled and turned but not moved: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0),
    // without the offset of 10.
    Vec3 direction = transform.transformVector(Vec3(1, 0, 0));
    EXPECT_NEAR(direction.x, 0.0f, 1e-5f);
    EXPECT_NEAR(direction.y, 2.0f, 1e-5f);

    // Turning about x and y as well fills in the z terms, so the inverse is tested beyond the flat
    // 2D case.
    Mat4 skewed = transform * Mat4::createRotationX(0.3f) * Mat4::createRotationY(-0.7f);
    Mat4 product = skewed * skewed.getInversed();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], Mat4::IDENTITY.m[i], 1e-5f) << i;
    Vec2 back = transform.getInversed().transformPoint(moved);
    EXPECT_NEAR(back.x, 1.0f, 1e-5f);
    EXPECT_NEAR(back.y, 0.0f, 1e-5f);

    // A zero scale on y makes the determinant 0. The inversion must report failure and leave the
    // matrix as it was.
    Mat4 singular = Mat4::createScale(1, 0, 1);
    EXPECT_FALSE(singular.inverse());
    EXPECT_EQ(singular, Mat4::createScale(1, 0, 1));
    EXPECT_NEAR(Mat4::createScale(2, 3, 4).determinant(), 24.0f, 1e-6f);
}

}  // namespace

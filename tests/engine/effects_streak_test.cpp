/*
 * Moves one MotionStreak through frames of a running scene and checks its stored points, then the
 * STREAK command captured from the frame that draws it. Each move is followed by a step before the
 * points are read, because the trail is updated as frames run.
 */
#include "engine/effects/motion_streak.h"
#include "engine/scene/draw_command.h"
#include "scene_test_support.h"

using namespace engine;

namespace {

using EffectsStreakTest = SceneTest;

TEST_F(EffectsStreakTest, TheTrailGrowsWithTheHeadAndFades) {
    // A texture that cannot be found makes create return null instead of a streak that draws
    // nothing.
    EXPECT_EQ(MotionStreak::create(0.5f, 10, 4, Color3B::WHITE, "effects/absent.png"), nullptr);
    MotionStreak* streak = MotionStreak::create(0.5f, 10, 4, Color3B::RED, "effects/spark.png");
    ASSERT_NE(streak, nullptr);
    scene->addChild(streak);
    step(1);
    EXPECT_EQ(streak->getPointCount(), 1u);
    streak->setPosition(Vec2(5, 0));  // shorter than a segment
    step(1);
    EXPECT_EQ(streak->getPointCount(), 1u);
    streak->setPosition(Vec2(12, 0));
    step(1);
    ASSERT_EQ(streak->getPointCount(), 2u);
    EXPECT_EQ(streak->getPoints().back().position, Vec2(12, 0));

    // Drawn in the streak's own space, whose origin is the head.
    Director::getInstance()->setCaptureEnabled(true);
    // Capture is already on when this frame runs, so the list read below describes this very step.
    step(1);
    const DrawList& list = Director::getInstance()->getLastFrameDrawList();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].kind, DrawCommandKind::STREAK);
    // The head's position is taken off each stored point: (0, 0) becomes (-12, 0), and the newest
    // point, (12, 0), becomes (0, 0).
    EXPECT_EQ(list.commands[0].points, (std::vector<Vec2>{Vec2(-12, 0), Vec2(0, 0)}));
    EXPECT_EQ(list.commands[0].color, Color3B::RED);
    EXPECT_FLOAT_EQ(list.commands[0].pointSize, 4);
    EXPECT_EQ(list.commands[0].texture.name, "effects/spark.png");

    step(32);  // both points are older than 0.5 s; the resting head lays a fresh one
    ASSERT_EQ(streak->getPointCount(), 1u);
    EXPECT_EQ(streak->getPoints().front().position, Vec2(12, 0));
    streak->reset();
    EXPECT_EQ(streak->getPointCount(), 0u);
    streak->setFastMode(true);
    EXPECT_TRUE(streak->isFastMode());
}

}  // namespace

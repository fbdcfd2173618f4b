// The darkening mask: its clipping, the hole's shrink-in, pulse and replay, and its target.

#include "tutorial/guid_mask.h"
#include "../game_fixture.h"
#include "engine/render/clipping_node.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/testing/test_support.h"

namespace {

// A mask is placed in an empty scene and stepped frame by frame, while the tests read the scale
// and position of its stencil, which is the hole. StartPoint shows the hole and starts its
// animation, MovePoint shifts it without a restart, and EndPoint hides it and clears the target.
// The hole's scale is its size divided by the 100-unit stencil, so size 90 settles at 0.9.
class GuidMaskTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
        engine::Scene* scene = engine::testing::runEmptyScene();
        mask = GuidMask::create();
        ASSERT_NE(mask, nullptr);
        scene->addChild(mask);
        engine::testing::step();
    }

    float HoleScale() const { return mask->GetStencil()->getScale(); }

    // The smallest and largest hole scale over the seconds.
    std::pair<float, float> ScaleRange(float seconds) {
        // The scale before the first step is a sample too, so an extreme at the very start is not
        // missed.
        float low = HoleScale(), high = HoleScale();
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            engine::testing::step();
            low = std::min(low, HoleScale());
            high = std::max(high, HoleScale());
        }
        return {low, high};
    }

    GuidMask* mask = nullptr;
};

TEST_F(GuidMaskTest, IsAnInvertedClipOfTheDarkPictureHiddenAtStart) {
    engine::ClippingNode* clip = mask->GetClipping();
    EXPECT_TRUE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.0f);
    EXPECT_EQ(clip->getStencil(), mask->GetStencil());
    ASSERT_EQ(clip->getChildrenCount(), 1);
    engine::Node* bg = clip->childrenInOrder().front();
    // The 16-unit picture at scale 200 covers 3200 units a side.
    EXPECT_FLOAT_EQ(bg->getScale(), 200.0f);
    EXPECT_EQ(bg->getOpacity(), 150);
    EXPECT_EQ(bg->getContentSize(), engine::Size(16, 16));
    EXPECT_EQ(mask->GetStencil()->getContentSize(), engine::Size(100, 100));
    EXPECT_FALSE(mask->IsShow());
}

TEST_F(GuidMaskTest, TheHoleShrinksInToItsSizeThenPulsesToAFifthMore) {
    mask->StartPoint(engine::Vec2(120, 300), 90);
    EXPECT_TRUE(mask->IsShow());
    EXPECT_FLOAT_EQ(HoleScale(), 10.0f);
    EXPECT_EQ(mask->GetStencil()->getPosition(), engine::Vec2(120, 300));
    engine::testing::stepSeconds(0.3f);
    EXPECT_NEAR(HoleScale(), 0.9f, 0.02f);
    auto [low, high] = ScaleRange(2.0f);
    EXPECT_NEAR(low, 0.9f, 0.01f);
    // The pulse peaks at 0.9 * 1.2 = 1.08.
    EXPECT_NEAR(high, 1.08f, 0.01f);
}

TEST_F(GuidMaskTest, AShownHoleReplaysItsShrinkEveryFiveSeconds) {
    mask->StartPoint(engine::Vec2(100, 100), 90);
    std::vector<float> replays;
    engine::testing::stepSeconds(1.0f);
    float t = 1.0f;
    for (float before = HoleScale(); t < 12.0f; before = HoleScale()) {
        engine::testing::step();
        t += 1.0f / 60;
        // Only a replay lifts the scale through 5, since it jumps back towards 10 while the pulse
        // stays near 1. Comparing with the previous frame counts each jump once. Stopping at 12 s
        // leaves room for the replays at 5 and 10 but not for one at 15.
        if (before < 5.0f && HoleScale() > 5.0f) replays.push_back(t);
    }
    ASSERT_EQ(replays.size(), 2u);
    EXPECT_NEAR(replays[0], 5.0f, 0.05f);
    EXPECT_NEAR(replays[1], 10.0f, 0.1f);
}

TEST_F(GuidMaskTest, MovingKeepsTheAnimationAndEndingClearsTheTargetEvenWhenHidden) {
    mask->StartPoint(engine::Vec2(100, 100), 100);
    engine::testing::stepSeconds(0.1f);
    float midShrink = HoleScale();
    mask->MovePoint(engine::Vec2(200, 50));
    EXPECT_EQ(mask->GetStencil()->getPosition(), engine::Vec2(200, 50));
    engine::testing::step();
    // A restart would have put the scale back near 10, and a cut animation would have left it at
    // midShrink or at its final 1.0. A value between them shows that the same shrink goes on.
    EXPECT_LT(HoleScale(), midShrink);
    EXPECT_GT(HoleScale(), 1.0f);

    mask->m_nCurTarget = 2;
    mask->EndPoint();
    EXPECT_FALSE(mask->IsShow());
    EXPECT_EQ(mask->m_nCurTarget, 0);
    EXPECT_EQ(mask->GetStencil()->getNumberOfRunningActions(), 0);
    // The mask is already hidden here, so an EndPoint that returned early for a hidden mask would
    // leave the target at 3.
    mask->m_nCurTarget = 3;
    mask->EndPoint();
    EXPECT_EQ(mask->m_nCurTarget, 0);
}

}  // namespace

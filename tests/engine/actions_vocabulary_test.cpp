/*
 * Checks the concrete actions for scale, rotation, skew, jump, Bezier, fade, tint, blink and orbit
 * by the values they leave on a node. Table entries make a fresh action and prepare a node, and a
 * Probe says which of the node's values to read as floats, so one loop serves different kinds of
 * action. Nodes are prepared after runAction and before the first frame, which is when actions
 * read their start values. Frames last a quarter second and most actions one second, so expected
 * values come from progress 0.25 and 1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "actions_frame_fixture.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_ease.h"
#include "engine/actions/action_fade_tint_blink.h"
#include "engine/actions/action_interval.h"
#include "engine/actions/action_jump_bezier.h"
#include "engine/actions/action_scale_rotate_skew.h"
#include "engine/actions/orbit_camera.h"
#include "engine/base/mat4.h"

namespace {

using namespace engine;

// Which node values a case watches.
enum class Probe { Position, Scale, RotationSkew, Rotation3D, Skew, Opacity, Color };

// Bytes and vectors alike become a list of floats, so expectValues can compare any probe. The
// number of entries depends on the probe, and an expectation must list as many.
std::vector<float> read(const Node* node, Probe probe) {
    switch (probe) {
        case Probe::Position:
            return {node->getPosition().x, node->getPosition().y};
        case Probe::Scale:
            return {node->getScaleX(), node->getScaleY()};
        case Probe::RotationSkew:
            return {node->getRotationSkewX(), node->getRotationSkewY()};
        case Probe::Rotation3D: {
            const Vec3 r = node->getRotation3D();
            return {r.x, r.y, r.z};
        }
        case Probe::Skew:
            return {node->getSkewX(), node->getSkewY()};
        case Probe::Opacity:
            return {float(node->getOpacity())};
        case Probe::Color: {
            const Color3B& c = node->getColor();
            return {float(c.r), float(c.g), float(c.b)};
        }
    }
    // Reached only with a value outside the enum; the empty result then fails the size check
    // against any real expectation.
    return {};
}

// Returns void because ASSERT_EQ needs it. On a size mismatch it leaves only this function, which
// keeps the loop from indexing past the shorter list; the calling test goes on.
void expectValues(const std::vector<float>& actual, const std::vector<float>& expected, const char* name,
                  const char* when) {
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3) << name << " " << when << " [" << i << "]";
}

struct TimedCase {
    const char* name;
    // A factory and not a finished action, so that each action is created inside the running test
    // that uses it.
    std::function<FiniteTimeAction*()> make;
    // Sets the start values; it runs after runAction, so the action must read them at its first step.
    std::function<void(Node*)> prepare;
    Probe probe;
    std::vector<float> afterQuarter;  // one 0.25 s frame into the 1 s action
    std::vector<float> atEnd;
};

// The members are in the order end position, first control point, second control point. The end
// lies at (100, 0), and the control points lift the path between.
const BezierConfig kCurve{Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)};

// Relative cases add a quarter of their delta to the prepared start: RotateBy from 10 by (30, -30)
// gives 17.5 and 2.5. RotateTo from 10 to 350 passes 95, not the short way round through 0. Bytes
// are cut, not rounded: FadeIn gives 63.75, read as 63, and TintTo takes blue from 100 to 138.75,
// read as 138. TintBy ends at 300 and -50 before clamping, thus 255 and 0.
std::vector<TimedCase> timedCases() {
    // JumpBy with two jumps is at the top of its first one after a quarter: 20 + 50 = 70. JumpTo
    // has one jump, so y is 20 + 10 + 50 × 4 × 0.25 × 0.75 = 67.5. For the Bezier cases the
    // weights at 0.25 are 0.421875 for the first control point, 0.140625 for the second and
    // 0.015625 for the end. BezierBy adds 14.0625 + 1.5625 to x = 10, giving 25.625. BezierTo
    // takes the same points as absolute, so its start is subtracted from each first.
    return {
        {"ScaleTo uniform",
         [] { return ScaleTo::create(1, 3); },
         [](Node*) {},
         Probe::Scale,
         {1.5f, 1.5f},
         {3, 3}},
        {"ScaleTo x y",
         [] { return ScaleTo::create(1, 2, -1); },
         [](Node*) {},
         Probe::Scale,
         {1.25f, 0.5f},
         {2, -1}},
        {"ScaleBy",
         [] { return ScaleBy::create(1, 2, 3); },
         [](Node* n) { n->setScale(2, 1); },
         Probe::Scale,
         {2.5f, 1.5f},
         {4, 3}},
        {"RotateTo does not wrap",
         [] { return RotateTo::create(1, 350); },
         [](Node* n) { n->setRotation(10); },
         Probe::RotationSkew,
         {95, 95},
         {350, 350}},
        {"RotateTo x y",
         [] { return RotateTo::create(1, 40, -80); },
         [](Node*) {},
         Probe::RotationSkew,
         {10, -20},
         {40, -80}},
        {"RotateTo 3D",
         [] { return RotateTo::create(1, Vec3(20, 40, 60)); },
         [](Node*) {},
         Probe::Rotation3D,
         {5, 10, 15},
         {20, 40, 60}},
        {"RotateBy x y",
         [] { return RotateBy::create(1, 30, -30); },
         [](Node* n) { n->setRotation(10); },
         Probe::RotationSkew,
         {17.5f, 2.5f},
         {40, -20}},
        {"RotateBy 3D",
         [] { return RotateBy::create(1, Vec3(8, -4, 0)); },
         [](Node* n) { n->setRotation3D(Vec3(10, 20, 0)); },
         Probe::Rotation3D,
         {12, 19, 0},
         {18, 16, 0}},
        {"SkewTo", [] { return SkewTo::create(1, 20, 10); }, [](Node*) {}, Probe::Skew, {5, 2.5f}, {20, 10}},
        {"SkewBy",
         [] { return SkewBy::create(1, 10, -10); },
         [](Node* n) {
             // Equal starts and opposite deltas keep the axes apart: 5 + 2.5 = 7.5 for x and 5 -
             // 2.5 = 2.5 for y.
             n->setSkewX(5);
             n->setSkewY(5);
         },
         Probe::Skew,
         {7.5f, 2.5f},
         {15, -5}},
        {"JumpBy",
         [] { return JumpBy::create(1, Vec2(100, 0), 50, 2); },
         [](Node* n) { n->setPosition(Vec2(10, 20)); },
         Probe::Position,
         {35, 70},
         {110, 20}},
        {"JumpTo",
         [] { return JumpTo::create(1, Vec2(110, 60), 50, 1); },
         [](Node* n) { n->setPosition(Vec2(10, 20)); },
         Probe::Position,
         {35, 67.5f},
         {110, 60}},
        {"BezierBy",
         [] { return BezierBy::create(1, kCurve); },
         [](Node* n) { n->setPosition(Vec2(10, 10)); },
         Probe::Position,
         {25.625f, 66.25f},
         {110, 10}},
        {"BezierTo",
         [] { return BezierTo::create(1, kCurve); },
         [](Node* n) { n->setPosition(Vec2(10, 10)); },
         Probe::Position,
         {19.84375f, 60.46875f},
         {100, 0}},
        {"FadeTo", [] { return FadeTo::create(1, 55); }, [](Node*) {}, Probe::Opacity, {205}, {55}},
        {"FadeIn",
         [] { return FadeIn::create(1); },
         [](Node* n) { n->setOpacity(0); },
         Probe::Opacity,
         {63},
         {255}},
        {"FadeOut",
         [] { return FadeOut::create(1); },
         [](Node* n) { n->setOpacity(200); },
         Probe::Opacity,
         {150},
         {0}},
        {"TintTo",
         [] { return TintTo::create(1, 0, 128, 255); },
         [](Node* n) { n->setColor(Color3B(255, 0, 100)); },
         Probe::Color,
         {191, 32, 138},
         {0, 128, 255}},
        {"TintBy clamps",
         [] { return TintBy::create(1, 100, -100, 20); },
         [](Node* n) { n->setColor(Color3B(200, 50, 10)); },
         Probe::Color,
         {225, 25, 15},
         {255, 0, 30}},
    };
}

using ActionVocabulary = ActionFrames;

// Each action and its clone, run side by side, pass the same values and end on the target.
TEST_F(ActionVocabulary, ValuesAtAQuarterAndAtTheEndForActionAndClone) {
    for (const TimedCase& c : timedCases()) {
        FiniteTimeAction* original = c.make();
        Node* nodes[] = {addNode(), addNode()};
        nodes[0]->runAction(original);
        // The clone is taken before the original's first step, so both must read their start from
        // their own node.
        nodes[1]->runAction(original->clone());
        for (Node* node : nodes) c.prepare(node);
        frames(1);
        for (Node* node : nodes) expectValues(read(node, c.probe), c.afterQuarter, c.name, "after a quarter");
        // Three more frames complete the second; the action must then have left the node as well
        // as reached its end values.
        frames(3);
        for (Node* node : nodes) {
            expectValues(read(node, c.probe), c.atEnd, c.name, "at the end");
            EXPECT_EQ(node->getNumberOfRunningActions(), 0) << c.name;
        }
    }
}

// No expected numbers are needed: the test compares the node with its own state from before the
// first frame.
struct ReversibleCase {
    const char* name;
    std::function<FiniteTimeAction*()> make;
    std::function<void(Node*)> prepare;
    Probe probe;
};

// Running an action and then its reverse brings the node back to where it started.
TEST_F(ActionVocabulary, RelativeActionsFollowedByTheirReverseReturnToTheStart) {
    // TintBy starts from 100 and moves to (150, 50, 120), inside the byte range. A clamped channel
    // would lose part of its delta, and the reverse couldn't restore it.
    const std::vector<ReversibleCase> cases = {
        {"ScaleBy", [] { return ScaleBy::create(1, 2, 0.5f); }, [](Node* n) { n->setScale(1.5f); },
         Probe::Scale},
        {"RotateBy", [] { return RotateBy::create(1, 30, -20); }, [](Node* n) { n->setRotation(5); },
         Probe::RotationSkew},
        {"RotateBy 3D", [] { return RotateBy::create(1, Vec3(10, 20, 30)); }, [](Node*) {},
         Probe::Rotation3D},
        {"SkewBy", [] { return SkewBy::create(1, 10, 20); }, [](Node*) {}, Probe::Skew},
        {"JumpBy", [] { return JumpBy::create(1, Vec2(40, 10), 30, 3); },
         [](Node* n) { n->setPosition(Vec2(5, 5)); }, Probe::Position},
        {"BezierBy", [] { return BezierBy::create(1, kCurve); }, [](Node* n) { n->setPosition(Vec2(5, 5)); },
         Probe::Position},
        {"TintBy", [] { return TintBy::create(1, 50, -50, 20); },
         [](Node* n) { n->setColor(Color3B(100, 100, 100)); }, Probe::Color},
        {"EaseIn of ScaleBy", [] { return EaseIn::create(ScaleBy::create(1, 3), 2.5f); }, [](Node*) {},
         Probe::Scale},
        {"EaseBezierAction of SkewBy",
         [] {
             EaseBezierAction* ease = EaseBezierAction::create(SkewBy::create(1, 10, 20));
             // The outer values 0 and 1 make the eased progress start at 0 and end at 1. Other
             // outer values would leave the skew off its target before the reverse starts.
             ease->setBezierParams(0, 0.1f, 0.2f, 1);
             return ease;
         },
         [](Node*) {}, Probe::Skew},
    };
    for (const ReversibleCase& c : cases) {
        FiniteTimeAction* forward = c.make();
        FiniteTimeAction* backward = forward->reverse();
        ASSERT_NE(backward, nullptr) << c.name;
        Node* node = addNode();
        node->runAction(Sequence::create(forward, backward, nullptr));
        c.prepare(node);
        // Read after prepare, which itself runs after runAction, so this is the state the first
        // step will find.
        const std::vector<float> start = read(node, c.probe);
        // Half a second is the middle of the forward action. Without this check, an action that
        // does nothing would pass the comparison at the end.
        frames(2);
        EXPECT_NE(read(node, c.probe), start) << c.name << " did not move";
        frames(6);
        expectValues(read(node, c.probe), start, c.name, "after the reverse");
    }
}

TEST_F(ActionVocabulary, BezierReverseRetracesTheCurve) {
    BezierBy* forward = BezierBy::create(1, kCurve);
    Node* node = addNode();
    node->runAction(Sequence::create(forward, forward->reverse(), nullptr));
    frames(1);
    const Vec2 quarterWayOut = node->getPosition();
    // Seven frames are 1.75 s, three quarters into the reverse, which is the forward curve's
    // quarter point again. Equal end points alone wouldn't show that the path between them is the
    // same.
    frames(6);
    EXPECT_NEAR(node->getPosition().x, quarterWayOut.x, 1e-3);
    EXPECT_NEAR(node->getPosition().y, quarterWayOut.y, 1e-3);
}

TEST_F(ActionVocabulary, AbsoluteActionsHaveNoReverseAndSaySo) {
    const std::vector<std::function<FiniteTimeAction*()>> absolute = {
        [] { return ScaleTo::create(1, 2); },
        [] { return RotateTo::create(1, 10); },
        [] { return RotateTo::create(1, Vec3(1, 2, 3)); },
        [] { return SkewTo::create(1, 1, 2); },
        [] { return JumpTo::create(1, Vec2(1, 1), 5, 1); },
        [] { return BezierTo::create(1, kCurve); },
        [] { return FadeTo::create(1, 9); },
        [] { return FadeIn::create(1); },
        [] { return FadeOut::create(1); },
        [] { return TintTo::create(1, 1, 2, 3); },
        [] { return EaseSineIn::create(ScaleTo::create(1, 2)); },
        [] { return EaseBezierAction::create(FadeIn::create(1)); },
    };
    for (size_t i = 0; i < absolute.size(); ++i) {
        // Clearing before each case makes the count below belong to this reverse alone. An ease
        // must pass on its inner action's refusal without a second message, so it too logs exactly
        // once.
        logCapture.clear();
        EXPECT_EQ(absolute[i]()->reverse(), nullptr) << i;
        EXPECT_EQ(logCapture.count("has no reverse"), 1u) << i;
    }
}

// The start values are read at the first step, so a node reset after runAction starts from the reset.
TEST_F(ActionVocabulary, RetargetedBeforeRunningTheActionGoesToItsNewTarget) {
    ScaleTo* scale = ScaleTo::create(1, 3);
    // Replaces both values: the scale now goes from 1 to 0.5 in two seconds, so it is 0.75 after
    // four frames.
    scale->initWithDuration(2, 0.5f);
    Node* scaled = addNode();
    scaled->runAction(scale);
    frames(4);
    EXPECT_FLOAT_EQ(scaled->getScaleX(), 0.75f);
    frames(4);
    EXPECT_FLOAT_EQ(scaled->getScaleY(), 0.5f);

    BezierBy* curve = BezierBy::create(1, kCurve);
    // A copy of the configuration: the edits below reach the action only through initWithDuration.
    BezierConfig moved = curve->getBezierConfig();
    moved.controlPoint_1 += Vec2(0, 20);
    moved.endPosition = Vec2(-30, 40);
    curve->initWithDuration(0.5f, moved);
    EXPECT_EQ(curve->getBezierConfig().controlPoint_1, Vec2(0, 120));
    Node* flying = addNode();
    flying->runAction(curve);
    frames(2);
    // The node starts at the origin, so the relative end position is also the final one, reached
    // after the new half second.
    EXPECT_EQ(flying->getPosition(), Vec2(-30, 40));
    EXPECT_EQ(flying->getNumberOfRunningActions(), 0);
}

TEST_F(ActionVocabulary, BlinkTogglesVisibilityAndRestoresItWhenItEnds) {
    for (bool startVisible : {true, false}) {
        Node* node = addNode();
        node->setVisible(startVisible);
        // Two blinks of 0.5 s each: a node is hidden at the start of a blink and shown from its
        // middle. Frames at 0.25, 0.5 and 0.75 s thus see shown, hidden and shown, even for a node
        // that began hidden. The frame at 1 s sees the restored start value.
        node->runAction(Blink::create(1, 2));
        std::vector<bool> seen;
        for (int i = 0; i < 4; ++i) {
            frames(1);
            seen.push_back(node->isVisible());
        }
        EXPECT_EQ(seen, (std::vector<bool>{true, false, true, startVisible})) << startVisible;
    }

    Node* stopped = addNode();
    stopped->runAction(Blink::create(1, 2));
    // Half a second falls at the start of the second blink, when the node is hidden. Stopping at
    // this moment must not leave it that way.
    frames(2);
    ASSERT_FALSE(stopped->isVisible());
    stopped->stopAllActions();
    EXPECT_TRUE(stopped->isVisible());

    // Stopped before its first step, it leaves the visibility alone.
    Node* neverStarted = addNode();
    neverStarted->setVisible(false);
    // An action stopped before its first step has no visibility saved to restore. The eased one
    // checks that a stop passed on through a wrapper keeps to this as well.
    neverStarted->runAction(EaseSineIn::create(Blink::create(1, 2)));
    neverStarted->runAction(Blink::create(1, 2));
    neverStarted->stopAllActions();
    EXPECT_FALSE(neverStarted->isVisible());
}

// A node without an extra transform leaves the point where it is, so the caller needn't check for
// null.
Vec3 turned(const Node* node, const Vec3& point) {
    const Mat4* extra = node->getExtraTransform();
    return extra ? extra->transformPoint(point) : point;
}

TEST_F(ActionVocabulary, OrbitCameraTurnsTheExtraTransformAndLeavesTheLastTurnSet) {
    OrbitCamera* flip = OrbitCamera::create(1, 1, 0, 0, 90, 0, 0);
    EXPECT_FLOAT_EQ(flip->getDeltaAngleZ(), 90);
    EXPECT_FLOAT_EQ(flip->getRadius(), 1);
    Node* card = addNode();
    card->runAction(flip);
    frames(2);
    EXPECT_FLOAT_EQ(flip->getProgress(), 0.5f);
    EXPECT_FLOAT_EQ(flip->getCurrentAngleZ(), 45);
    // A turn of 45 degrees about the vertical axis shortens the x of 10 to 10 × cos 45° = 7.0711.
    EXPECT_NEAR(turned(card, Vec3(10, 0, 0)).x, 7.0711f, 1e-3);
    frames(2);
    // The action is gone, but the transform it set stays on the node, so the card keeps its last
    // turn.
    EXPECT_EQ(card->getNumberOfRunningActions(), 0);
    EXPECT_NEAR(turned(card, Vec3(10, 0, 0)).x, 0, 1e-3);  // edge-on, and it stays so
    EXPECT_NEAR(turned(card, Vec3(0, 10, 0)).y, 10, 1e-3);

    // The back of a card turns from 270 by 90: face on again at the end.
    Node* back = addNode();
    // The turn ends at 270 + 90 = 360 degrees, and the single frame covers the whole 0.25 s.
    back->runAction(OrbitCamera::create(0.25f, 1, 0, 270, 90, 0, 0));
    frames(1);
    EXPECT_NEAR(turned(back, Vec3(10, 0, 0)).x, 10, 1e-3);

    Node* tilted = addNode();
    OrbitCamera* tilt = OrbitCamera::create(1, 1, 0, 0, 0, 0, 90);
    // The last argument tilts about the x axis: at 90 degrees y shrinks to 0 while x keeps its 10.
    // The reverse has to start from that tilt and go back to 0 degrees, which restores y to 10
    // after eight frames.
    tilted->runAction(Sequence::create(tilt, tilt->reverse(), nullptr));
    frames(4);
    EXPECT_NEAR(turned(tilted, Vec3(0, 10, 0)).y, 0, 1e-3);
    EXPECT_NEAR(turned(tilted, Vec3(10, 0, 0)).x, 10, 1e-3);
    frames(4);
    EXPECT_NEAR(turned(tilted, Vec3(0, 10, 0)).y, 10, 1e-3);
}

}  // namespace

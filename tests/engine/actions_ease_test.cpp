/*
 * Runs the ease actions, which wrap an inner action and bend the progress handed to it, on nodes
 * of a scene stepped in quarter-second frames. A table pairs each ease class with the class its
 * reverse must have, and one test takes every pair through create, clone and reverse. The other
 * tests check exact values at chosen frames, the passing on of parameters, overshoot and durations
 * inside composites. Inner actions mostly last one second, so one frame is progress 0.25 and four
 * frames reach the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <typeindex>
#include <vector>

#include "actions_frame_fixture.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_ease.h"
#include "engine/actions/action_fade_tint_blink.h"
#include "engine/actions/action_interval.h"
#include "engine/actions/action_scale_rotate_skew.h"

namespace {

using namespace engine;

// The types are held as std::type_index because std::type_info itself can't be copied into a table
// entry.
struct EaseCase {
    const char* name;
    std::function<ActionEase*(ActionInterval*)> make;
    std::type_index type;
    std::type_index reversedType;
};

// Ease::create is called with the inner action alone, so eases with a rate or period use their
// default parameter here.
template <class Ease, class Reversed>
EaseCase easeCase(const char* name) {
    return {name, [](ActionInterval* inner) -> ActionEase* { return Ease::create(inner); }, typeid(Ease),
            typeid(Reversed)};
}

// In and Out variants name each other as reverse; InOut variants and the Bezier ease name
// themselves. A new ease needs its entry here to be covered by the test below.
const std::vector<EaseCase>& allEases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<EaseCase> cases = {
        easeCase<EaseIn, EaseOut>("EaseIn"),
        easeCase<EaseOut, EaseIn>("EaseOut"),
        easeCase<EaseInOut, EaseInOut>("EaseInOut"),
        easeCase<EaseSineIn, EaseSineOut>("EaseSineIn"),
        easeCase<EaseSineOut, EaseSineIn>("EaseSineOut"),
        easeCase<EaseSineInOut, EaseSineInOut>("EaseSineInOut"),
        easeCase<EaseExponentialIn, EaseExponentialOut>("EaseExponentialIn"),
        easeCase<EaseExponentialOut, EaseExponentialIn>("EaseExponentialOut"),
        easeCase<EaseExponentialInOut, EaseExponentialInOut>("EaseExponentialInOut"),
        easeCase<EaseQuadraticActionIn, EaseQuadraticActionOut>("EaseQuadraticActionIn"),
        easeCase<EaseQuadraticActionOut, EaseQuadraticActionIn>("EaseQuadraticActionOut"),
        easeCase<EaseQuadraticActionInOut, EaseQuadraticActionInOut>("EaseQuadraticActionInOut"),
        easeCase<EaseCubicActionIn, EaseCubicActionOut>("EaseCubicActionIn"),
        easeCase<EaseCubicActionOut, EaseCubicActionIn>("EaseCubicActionOut"),
        easeCase<EaseCubicActionInOut, EaseCubicActionInOut>("EaseCubicActionInOut"),
        easeCase<EaseQuarticActionIn, EaseQuarticActionOut>("EaseQuarticActionIn"),
        easeCase<EaseQuarticActionOut, EaseQuarticActionIn>("EaseQuarticActionOut"),
        easeCase<EaseQuarticActionInOut, EaseQuarticActionInOut>("EaseQuarticActionInOut"),
        easeCase<EaseQuinticActionIn, EaseQuinticActionOut>("EaseQuinticActionIn"),
        easeCase<EaseQuinticActionOut, EaseQuinticActionIn>("EaseQuinticActionOut"),
        easeCase<EaseQuinticActionInOut, EaseQuinticActionInOut>("EaseQuinticActionInOut"),
        easeCase<EaseCircleActionIn, EaseCircleActionOut>("EaseCircleActionIn"),
        easeCase<EaseCircleActionOut, EaseCircleActionIn>("EaseCircleActionOut"),
        easeCase<EaseCircleActionInOut, EaseCircleActionInOut>("EaseCircleActionInOut"),
        easeCase<EaseBackIn, EaseBackOut>("EaseBackIn"),
        easeCase<EaseBackOut, EaseBackIn>("EaseBackOut"),
        easeCase<EaseBackInOut, EaseBackInOut>("EaseBackInOut"),
        easeCase<EaseElasticIn, EaseElasticOut>("EaseElasticIn"),
        easeCase<EaseElasticOut, EaseElasticIn>("EaseElasticOut"),
        easeCase<EaseElasticInOut, EaseElasticInOut>("EaseElasticInOut"),
        easeCase<EaseBounceIn, EaseBounceOut>("EaseBounceIn"),
        easeCase<EaseBounceOut, EaseBounceIn>("EaseBounceOut"),
        easeCase<EaseBounceInOut, EaseBounceInOut>("EaseBounceInOut"),
        easeCase<EaseBezierAction, EaseBezierAction>("EaseBezierAction"),
    };
    return cases;
}

using EaseActions = ActionFrames;

// Every ease, its clone and its reverse are of the right kind, last as long as their inner action and end
// exactly where the inner action ends.
TEST_F(EaseActions, EveryEaseEndsWhereItsInnerActionEnds) {
    for (const EaseCase& c : allEases()) {
        // The node starts at scale 1, so this relative action ends at 3 and its reverse leads back
        // to 1.
        ActionEase* ease = c.make(ScaleBy::create(1, 3));
        ASSERT_NE(ease, nullptr) << c.name;
        EXPECT_FLOAT_EQ(ease->getDuration(), 1) << c.name;
        // Both are made before the ease has run, so they can't depend on values read at its start.
        ActionInterval* copy = ease->clone();
        ActionInterval* reversed = ease->reverse();
        // Dereferencing the pointer makes typeid give the dynamic class; typeid of the pointer
        // would only give ActionInterval. The null check before the reversed one matters, as
        // typeid on a dereferenced null pointer throws.
        EXPECT_EQ(std::type_index(typeid(*copy)), c.type) << c.name;
        ASSERT_NE(reversed, nullptr) << c.name;
        EXPECT_EQ(std::type_index(typeid(*reversed)), c.reversedType) << c.name;

        Node* nodes[] = {addNode(), addNode()};
        nodes[0]->runAction(ease);
        // The second node takes eight frames, four for the clone and four for the reverse, while
        // the first is done after four.
        nodes[1]->runAction(Sequence::create(copy, reversed, nullptr));
        frames(4);
        EXPECT_FLOAT_EQ(nodes[0]->getScaleX(), 3) << c.name;
        EXPECT_EQ(nodes[0]->getNumberOfRunningActions(), 0) << c.name;
        frames(4);
        // Scaling up and back again goes through float arithmetic, hence a tolerance instead of
        // the exact comparison above.
        EXPECT_NEAR(nodes[1]->getScaleX(), 1, 1e-5) << c.name;
    }
}

TEST_F(EaseActions, RateEasesBendTheProgressByTheirRate) {
    struct RateCase {
        std::function<ActionEase*()> make;
        // Scaling from 1 to 101 turns bent progress p into 1 + 100p, so each expectation shows p
        // directly.
        float afterQuarter;
    };
    // At a quarter, rate 2 gives 0.25² = 0.0625 for EaseIn, √0.25 = 0.5 for EaseOut and 0.5 × 0.5²
    // = 0.125 for EaseInOut. The last case is a clone with rate 3, 0.25³ = 0.015625, which a clone
    // falling back to a default rate would miss.
    const RateCase cases[] = {
        {[] { return EaseIn::create(ScaleTo::create(1, 101), 2); }, 1 + 100 * 0.0625f},
        {[] { return EaseOut::create(ScaleTo::create(1, 101), 2); }, 1 + 100 * 0.5f},
        {[] { return EaseInOut::create(ScaleTo::create(1, 101), 2); }, 1 + 100 * 0.125f},
        {[] { return EaseIn::create(ScaleTo::create(1, 101), 3)->clone(); }, 1 + 100 * 0.015625f},
    };
    for (const RateCase& c : cases) {
        Node* node = addNode();
        node->runAction(c.make());
        frames(1);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.afterQuarter);
    }
}

TEST_F(EaseActions, ParametersDefaultAndCarryOverToCloneAndReverse) {
    EXPECT_FLOAT_EQ(EaseElasticOut::create(ScaleBy::create(1, 2))->getParameter(), 0.3f);
    EaseElasticIn* elastic = EaseElasticIn::create(ScaleBy::create(1, 2), 0.6f);
    EXPECT_FLOAT_EQ(elastic->clone()->getParameter(), 0.6f);
    // The cast checks the class, and the value below must be the 0.6 given above, not the default
    // 0.3.
    auto* reversed = dynamic_cast<EaseElasticOut*>(elastic->reverse());
    ASSERT_NE(reversed, nullptr);
    EXPECT_FLOAT_EQ(reversed->getParameter(), 0.6f);
    EXPECT_FLOAT_EQ(EaseInOut::create(ScaleBy::create(1, 2), 4)->clone()->getParameter(), 4);
}

TEST_F(EaseActions, BezierEaseIsTheIdentityUntilItsParametersAreSet) {
    EaseBezierAction* plain = EaseBezierAction::create(ScaleTo::create(1, 101));
    EaseBezierAction* bent = EaseBezierAction::create(ScaleTo::create(1, 101));
    bent->setBezierParams(0, 0, 0, 1);  // t^3
    Node* nodes[] = {addNode(), addNode(), addNode()};
    nodes[0]->runAction(plain);
    nodes[1]->runAction(bent);
    // The clone is taken after setBezierParams, so it has to carry the new control values. It
    // shows the same 0.25³ as its source, where the identity would give 26.
    nodes[2]->runAction(bent->clone());
    frames(1);
    EXPECT_FLOAT_EQ(nodes[0]->getScaleX(), 26);
    EXPECT_FLOAT_EQ(nodes[1]->getScaleX(), 1 + 100 * 0.015625f);
    EXPECT_FLOAT_EQ(nodes[2]->getScaleX(), 1 + 100 * 0.015625f);
}

// Overshooting curves hand the inner action progress outside 0..1: positions and scales extrapolate,
// opacity and colour stay within their bytes.
TEST_F(EaseActions, OvershootExtrapolatesValuesAndClampsBytes) {
    Node* scaled = addNode();
    scaled->runAction(EaseBackIn::create(ScaleTo::create(1, 101)));
    Node* faded = addNode();
    // FadeIn starts from the opacity found at its first step, so the node has to be made
    // transparent first.
    faded->setOpacity(0);
    faded->runAction(EaseBackOut::create(FadeIn::create(1)));
    Node* tinted = addNode();
    tinted->setColor(Color3B(0, 255, 0));
    tinted->runAction(EaseBackOut::create(TintTo::create(1, 255, 0, 0)));
    frames(1);
    // The back curve is negative at a quarter: 0.0625 × (2.70158 × 0.25 - 1.70158) = -0.0641366.
    // The scale therefore drops below its start, to about -5.41.
    EXPECT_NEAR(scaled->getScaleX(), 1 - 6.41366f, 1e-3);
    // At three quarters the out curve stands at about 1.064. Opacity would be about 271, and
    // wrapped into a byte it would turn nearly transparent; green would fall to about -16.
    frames(2);
    EXPECT_EQ(faded->getOpacity(), 255);
    EXPECT_EQ(tinted->getColor(), Color3B(255, 0, 0));
    frames(1);
    EXPECT_EQ(faded->getOpacity(), 255);
    // Overshoot on the way must not shift the end: the last step lands on 101 exactly.
    EXPECT_FLOAT_EQ(scaled->getScaleX(), 101);
}

// An ease lasts as long as its inner action, read when asked; composites over eases follow re-timed steps.
TEST_F(EaseActions, DurationsFollowTheInnerActionThroughComposites) {
    ScaleTo* pop = ScaleTo::create(0.5f, 2);
    EaseBackOut* eased = EaseBackOut::create(pop);
    Sequence* sequence = Sequence::create(eased, DelayTime::create(0.25f), nullptr);
    // The longer child decides, so the Spawn lasts 2 s through the ease around it. Likewise the
    // Repeat lasts 3 × 0.5 = 1.5 s.
    Spawn* spawn = Spawn::create(EaseBounceOut::create(ScaleTo::create(2, 1)), FadeIn::create(1), nullptr);
    Repeat* repeat = Repeat::create(EaseSineIn::create(RotateBy::create(0.5f, 90)), 3);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.75f);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 2);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.5f);

    // The change reaches the sequence through the ease: 1 + 0.25 = 1.25 s. This works because the
    // sequence hasn't started yet.
    pop->setDuration(1);
    eased->setDuration(5);  // no effect: the ease takes its inner action's
    EXPECT_FLOAT_EQ(eased->getDuration(), 1);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 1.25f);

    Node* node = addNode();
    node->runAction(sequence);
    Node* turning = addNode();
    turning->runAction(repeat);
    // One second completes the eased scaling and leaves the 0.25 s delay, so the sequence still
    // counts as running.
    frames(4);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    frames(1);
    // The sixth frame brings the time to 1.5 s: three eased turns of 90 degrees add up to 270,
    // without wrapping.
    EXPECT_NEAR(turning->getRotation(), 270, 1e-3);
    EXPECT_EQ(turning->getNumberOfRunningActions(), 0);
}

}  // namespace

// The named-action builder: XML elements of an action tree into engine actions, tags, and the two instant
// actions of the game inside composites.

#include <tinyxml2.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "effects/particle_action.h"
#include "effects/particle_animate.h"
#include "effects/particle_callback_action.h"
#include "effects/particle_play_animation_action.h"
#include "effects_test_support.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_ease.h"
#include "engine/actions/action_fade_tint_blink.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"
#include "engine/actions/action_jump_bezier.h"
#include "engine/actions/action_scale_rotate_skew.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"

using namespace engine;
using sActionInfo = sActionParticleInfo::sActionInfo;

namespace {

// Takes XML text through the builder and checks the engine actions that come out. Build parses one
// element into a tree of action records and turns that tree into actions, with an optional map
// that collects the tagged ones. The tests then read the action's class and values, or run it on a
// node in the stepped scene and look at the state it leaves behind. The fixture holds only the
// tree of the latest Build and frees the one before. Some tests near the end go through the
// manager and a whole effect instead of a single element.
class NamedActionTest : public EffectsTest {
protected:
    // Parses one element (and its children) and builds it.
    FiniteTimeAction* Build(const std::string& xml, std::map<int, Action*>* tags = nullptr) {
        // The XML document dies when Build returns, while the tree keeps its parameters as strings
        // of its own and stays in the fixture. A parse failure is only recorded here, because a
        // fatal ASSERT needs a function that returns void.
        tinyxml2::XMLDocument document;
        EXPECT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
        tree.reset(ParticleManager::ParseSingleAction(nullptr, document.RootElement()));
        return ParticleAction::GeneralAction(tree.get(), tags);
    }

    // Runs the action on a fresh node in the scene until it is done (and two frames more).
    Node* RunToEnd(FiniteTimeAction* action) {
        // The node stays a child of the scene afterwards, which keeps it alive for the caller's
        // checks.
        Node* node = Node::create();
        scene->addChild(node);
        node->runAction(action);
        stepSeconds(action->getDuration());
        step(2);
        return node;
    }

    // Owns the records of the latest Build; the reset in the next call deletes them, so no pointer
    // into the tree may be kept across two builds.
    std::unique_ptr<sActionInfo> tree;
};

// Turns a class check into a plain function whose address fits in the case tables. A derived class
// passes too, and a null action gives false.
template <class T>
bool IsA(Action* action) {
    return dynamic_cast<T*>(action) != nullptr;
}

// One row of the table: the XML, what the built action must be, and the node's state before and
// after it runs. The duration is used twice, once as an expected value and once to decide how many
// frames to step.
struct BuildCase {
    const char* xml;
    bool (*isExpectedClass)(Action*);
    float duration;
    // Gives relative actions a start that differs from the default, so that a By action mistaken
    // for a To action shows up in the result.
    std::function<void(Node*)> prepare;  // may be empty
    // Runs after the action is done, and also for a node that the action took out of the scene.
    std::function<void(const Node*)> check;
};

// The tolerance absorbs float error from interpolating a position over many frames.
void ExpectAt(const Node* node, float x, float y) {
    EXPECT_NEAR(node->getPosition().x, x, 1e-3f);
    EXPECT_NEAR(node->getPosition().y, y, 1e-3f);
}

// Runs the rows through one common path. Only the end state is compared, so the height of a jump
// or the control points of a curve do not show here; relative and absolute forms are told apart by
// their start. BezierBy from x 10 ends at 10 + 100 = 110, while BezierTo from the same start ends
// at 100.
TEST_F(NamedActionTest, EveryLeafAndCompositeBuildsItsEngineActionWithItsValues) {
    // Worked values for the 8-bit and 16-bit rows: opacity 300 becomes 300 - 256 = 44 and red 266
    // becomes 10. The tint deltas apply to a white node, so red ends at 255 - 55 = 200, green at
    // 255 - 100 = 155 and blue stays 255.
    const BuildCase cases[] = {
        {R"(<MoveTo time="0.5" x="10" y="20"/>)",
         IsA<MoveTo>,
         0.5f,
         {},
         [](const Node* n) { ExpectAt(n, 10, 20); }},
        {R"(<MoveBy time="0.25" x="5" y="-5"/>)", IsA<MoveBy>, 0.25f, [](Node* n) { n->setPosition(1, 1); },
         [](const Node* n) { ExpectAt(n, 6, -4); }},
        {R"(<ScaleTo time="0.25" x="2" y="3"/>)",
         IsA<ScaleTo>,
         0.25f,
         {},
         [](const Node* n) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 2);
             EXPECT_FLOAT_EQ(n->getScaleY(), 3);
         }},
        {R"(<ScaleBy time="0.25" x="2" y="0.5"/>)", IsA<ScaleBy>, 0.25f, [](Node* n) { n->setScale(3); },
         [](const Node* n) {
             // ScaleBy multiplies the current scale: from 3 on both axes, x becomes 3 * 2 = 6 and
             // y becomes 3 * 0.5 = 1.5.
             EXPECT_FLOAT_EQ(n->getScaleX(), 6);
             EXPECT_FLOAT_EQ(n->getScaleY(), 1.5f);
         }},
        {R"(<RotateTo time="0.25" x="30" y="45"/>)",
         IsA<RotateTo>,
         0.25f,
         {},
         [](const Node* n) {
             // The two attributes go to separate axes, so the X and Y parts of the rotation are
             // read one by one instead of as a single angle.
             EXPECT_FLOAT_EQ(n->getRotationSkewX(), 30);
             EXPECT_FLOAT_EQ(n->getRotationSkewY(), 45);
         }},
        {R"(<RotateBy time="0.25" x="15" y="-15"/>)", IsA<RotateBy>, 0.25f,
         [](Node* n) { n->setRotation(10); },
         [](const Node* n) {
             // Both axes start at 10 from setRotation and then part: 10 + 15 = 25 and 10 - 15 =
             // -5.
             EXPECT_FLOAT_EQ(n->getRotationSkewX(), 25);
             EXPECT_FLOAT_EQ(n->getRotationSkewY(), -5);
         }},
        {R"(<RotateTo3D time="0.25" x="10" y="20" z="30"/>)",
         IsA<RotateTo>,
         0.25f,
         {},
         [](const Node* n) {
             // The 3D element builds the same RotateTo class as the flat one, so the class check
             // alone cannot tell them apart; the three angles do.
             Vec3 r = n->getRotation3D();
             EXPECT_FLOAT_EQ(r.x, 10);
             EXPECT_FLOAT_EQ(r.y, 20);
             EXPECT_FLOAT_EQ(r.z, 30);
         }},
        {R"(<RotateBy3D time="0.25" x="0" y="0" z="90"/>)",
         IsA<RotateBy>,
         0.25f,
         {},
         [](const Node* n) { EXPECT_FLOAT_EQ(n->getRotation3D().z, 90); }},
        {R"(<SkewTo time="0.25" x="10" y="5"/>)",
         IsA<SkewTo>,
         0.25f,
         {},
         [](const Node* n) {
             EXPECT_FLOAT_EQ(n->getSkewX(), 10);
             EXPECT_FLOAT_EQ(n->getSkewY(), 5);
         }},
        {R"(<SkewBy time="0.25" x="10" y="5"/>)", IsA<SkewBy>, 0.25f, [](Node* n) { n->setSkewX(1); },
         [](const Node* n) {
             // Only the X skew has a start value: 1 + 10 = 11, against 0 + 5 = 5 for Y.
             EXPECT_FLOAT_EQ(n->getSkewX(), 11);
             EXPECT_FLOAT_EQ(n->getSkewY(), 5);
         }},
        {R"(<JumpBy time="0.5" x="40" y="0" height="20" jumps="2"/>)",
         IsA<JumpBy>,
         0.5f,
         {},
         [](const Node* n) { ExpectAt(n, 40, 0); }},
        {R"(<JumpTo time="0.5" x="40" y="10" height="20" jumps="1"/>)", IsA<JumpTo>, 0.5f,
         [](Node* n) { n->setPosition(5, 5); }, [](const Node* n) { ExpectAt(n, 40, 10); }},
        {R"(<BezierBy time="0.5" x="100" y="0" cx1="0" cy1="50" cx2="100" cy2="50"/>)", IsA<BezierBy>, 0.5f,
         [](Node* n) { n->setPosition(10, 0); }, [](const Node* n) { ExpectAt(n, 110, 0); }},
        {R"(<BezierTo time="0.5" x="100" y="0" cx1="0" cy1="50" cx2="100" cy2="50"/>)", IsA<BezierTo>, 0.5f,
         [](Node* n) { n->setPosition(10, 0); }, [](const Node* n) { ExpectAt(n, 100, 0); }},
        {R"(<Blink time="0.5" blinks="3"/>)",
         IsA<Blink>,
         0.5f,
         {},
         [](const Node* n) { EXPECT_TRUE(n->isVisible()); }},
        // Opacity and colour keep their low 8 bits; tint deltas are 16-bit signed (65481 is -55).
        {R"(<FadeTo time="0.25" opacity="300"/>)",
         IsA<FadeTo>,
         0.25f,
         {},
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 44); }},
        {R"(<FadeIn time="0.25"/>)", IsA<FadeIn>, 0.25f, [](Node* n) { n->setOpacity(0); },
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {R"(<FadeOut time="0.25"/>)",
         IsA<FadeOut>,
         0.25f,
         {},
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {R"(<TintTo time="0.25" r="266" g="128" b="0"/>)",
         IsA<TintTo>,
         0.25f,
         {},
         [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(10, 128, 0)); }},
        {R"(<TintBy time="0.25" r="65481" g="-100" b="0"/>)",
         IsA<TintBy>,
         0.25f,
         {},
         [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(200, 155, 255)); }},
        {R"(<DelayTime time="0.3"/>)", IsA<DelayTime>, 0.3f, {}, [](const Node* n) { ExpectAt(n, 0, 0); }},
        {R"(<Show/>)", IsA<engine::Show>, 0.0f, [](Node* n) { n->setVisible(false); },
         [](const Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {R"(<Hide/>)", IsA<Hide>, 0.0f, {}, [](const Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {R"(<RemoveSelf/>)",
         IsA<RemoveSelf>,
         0.0f,
         {},
         [](const Node* n) { EXPECT_EQ(n->getParent(), nullptr); }},
        {R"(<Sequence><MoveBy time="0.25" x="10" y="0"/><MoveBy time="0.25" x="0" y="10"/></Sequence>)",
         IsA<Sequence>,
         0.5f,
         {},
         [](const Node* n) { ExpectAt(n, 10, 10); }},
        {R"(<Spawn><MoveBy time="0.5" x="10" y="0"/><ScaleTo time="0.25" x="2" y="2"/></Spawn>)",
         IsA<Spawn>,
         0.5f,
         {},
         [](const Node* n) {
             // A Spawn lasts as long as its longest child, here 0.5 s. The scale is done after
             // 0.25 s and must hold its value for the rest.
             ExpectAt(n, 10, 0);
             EXPECT_FLOAT_EQ(n->getScaleX(), 2);
         }},
        // "time" of Repeat is the count.
        {R"(<Repeat time="3"><MoveBy time="0.125" x="10" y="0"/></Repeat>)",
         IsA<Repeat>,
         0.375f,
         {},
         [](const Node* n) { ExpectAt(n, 30, 0); }},
        {R"(<EaseIn rate="2"><MoveTo time="0.5" x="10" y="0"/></EaseIn>)",
         IsA<EaseIn>,
         0.5f,
         {},
         [](const Node* n) { ExpectAt(n, 10, 0); }},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.xml);
        FiniteTimeAction* action = Build(c.xml);
        // Fatal, since the lines below use the action. It comes before the node is created and
        // retained, so leaving here leaves no reference unbalanced.
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(c.isExpectedClass(action));
        // Composite durations are derived from the children: the Sequence adds 0.25 + 0.25 = 0.5,
        // and the Repeat gives 3 * 0.125 = 0.375.
        EXPECT_FLOAT_EQ(action->getDuration(), c.duration);
        Node* node = Node::create();
        node->retain();  // kept for the check when the action removes it
        scene->addChild(node);
        // Calling an empty std::function throws, so rows without a preparation are skipped.
        if (c.prepare) c.prepare(node);
        node->runAction(action);
        // Time is rounded to whole frames of 1/64 s. The 0.3 s delay gives 19 frames, which is
        // only 0.297 s, and the instant actions give none at all. The two further frames finish
        // the first and run the second.
        stepSeconds(c.duration);
        step(2);
        c.check(node);
        // Shows that the action ended by itself instead of still being at work when its values
        // happened to match.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
        node->removeFromParent();
        // Balances the retain above. After RemoveSelf, that retain is what kept the node valid for
        // the check.
        node->release();
    }
}

// Builds the eases from one template of XML in which only the element name changes. Whatever curve
// an ease follows in between, it must bring the wrapped move to its own target at the end, so one
// expected position serves the whole table.
TEST_F(NamedActionTest, EveryEaseWrapsItsFirstChildWithItsRateOrPeriod) {
    struct EaseCase {
        const char* name;
        bool (*isExpectedClass)(Action*);
    };
    // Element name and class go together in a row, so a builder branch that makes the wrong ease
    // fails under that name.
    const EaseCase eases[] = {
        {"EaseIn", IsA<EaseIn>},
        {"EaseOut", IsA<EaseOut>},
        {"EaseInOut", IsA<EaseInOut>},
        {"EaseElasticIn", IsA<EaseElasticIn>},
        {"EaseElasticOut", IsA<EaseElasticOut>},
        {"EaseElasticInOut", IsA<EaseElasticInOut>},
        {"EaseExponentialIn", IsA<EaseExponentialIn>},
        {"EaseExponentialOut", IsA<EaseExponentialOut>},
        {"EaseExponentialInOut", IsA<EaseExponentialInOut>},
        {"EaseSineIn", IsA<EaseSineIn>},
        {"EaseSineOut", IsA<EaseSineOut>},
        {"EaseSineInOut", IsA<EaseSineInOut>},
        {"EaseBounceIn", IsA<EaseBounceIn>},
        {"EaseBounceOut", IsA<EaseBounceOut>},
        {"EaseBounceInOut", IsA<EaseBounceInOut>},
        {"EaseBackIn", IsA<EaseBackIn>},
        {"EaseBackOut", IsA<EaseBackOut>},
        {"EaseBackInOut", IsA<EaseBackInOut>},
        {"EaseBezierAction", IsA<EaseBezierAction>},
        {"EaseQuadraticActionIn", IsA<EaseQuadraticActionIn>},
        {"EaseQuadraticActionOut", IsA<EaseQuadraticActionOut>},
        {"EaseQuadraticActionInOut", IsA<EaseQuadraticActionInOut>},
        {"EaseQuarticActionIn", IsA<EaseQuarticActionIn>},
        {"EaseQuarticActionOut", IsA<EaseQuarticActionOut>},
        {"EaseQuarticActionInOut", IsA<EaseQuarticActionInOut>},
        {"EaseQuinticActionIn", IsA<EaseQuinticActionIn>},
        {"EaseQuinticActionOut", IsA<EaseQuinticActionOut>},
        {"EaseQuinticActionInOut", IsA<EaseQuinticActionInOut>},
        {"EaseCircleActionIn", IsA<EaseCircleActionIn>},
        {"EaseCircleActionOut", IsA<EaseCircleActionOut>},
        {"EaseCircleActionInOut", IsA<EaseCircleActionInOut>},
        {"EaseCubicActionIn", IsA<EaseCubicActionIn>},
        {"EaseCubicActionOut", IsA<EaseCubicActionOut>},
        {"EaseCubicActionInOut", IsA<EaseCubicActionInOut>},
    };
    for (const EaseCase& e : eases) {
        SCOPED_TRACE(e.name);
        std::string name = e.name;
        // The rate attribute is given to every ease alike, so a build must also work for an ease
        // whose curve takes no such number.
        FiniteTimeAction* action =
            Build("<" + name + " rate=\"0.4\"><MoveTo time=\"0.25\" x=\"8\" y=\"4\"/></" + name + ">");
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(e.isExpectedClass(action));
        ExpectAt(RunToEnd(action), 8, 4);
    }
    // The end position cannot show whether the rate arrived, so it is read back here, once from a
    // rate ease and once from an elastic one. Both take it from the same attribute and return it
    // from getParameter.
    EXPECT_FLOAT_EQ(
        static_cast<EaseIn*>(Build(R"(<EaseIn rate="2.5"><DelayTime time="1"/></EaseIn>)"))->getParameter(),
        2.5f);
    EXPECT_FLOAT_EQ(static_cast<EaseElasticOut*>(
                        Build(R"(<EaseElasticOut rate="0.45"><DelayTime time="1"/></EaseElasticOut>)"))
                        ->getParameter(),
                    0.45f);
}

// Null travels upwards: an unknown name builds nothing, and a container left without any built
// child builds nothing either. In the nested EaseIn row, Wobble gives null, so the Sequence gives
// null, so the ease does too.
TEST_F(NamedActionTest, TreesWithoutAUsableActionBuildNothing) {
    const char* nothing[] = {
        R"(<Wobble time="1"/>)",
        R"(<Sequence><Wobble/></Sequence>)",
        R"(<Spawn/>)",
        R"(<RepeatForever/>)",
        R"(<Repeat time="2"><Wobble/></Repeat>)",
        R"(<EaseIn rate="2"><Sequence><Wobble/></Sequence></EaseIn>)",
        // An ease needs an interval action; a lone callback is none.
        R"(<EaseOut rate="2"><Callback/></EaseOut>)",
    };
    for (const char* xml : nothing) {
        SCOPED_TRACE(xml);
        EXPECT_EQ(Build(xml), nullptr);
    }
    // A null tree is valid input and needs no tag map.
    EXPECT_EQ(ParticleAction::GeneralAction(nullptr, nullptr), nullptr);

    // A sequence skips what builds nothing.
    auto* sequence =
        dynamic_cast<Sequence*>(Build(R"(<Sequence><Wobble/><DelayTime time="1"/><Nope/></Sequence>)"));
    // Wobble and Nope are dropped and the delay between them stays. A single remaining step is
    // still wrapped in a Sequence, not returned bare.
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->getActions().size(), 1u);
}

// Looks at the parsed records before anything is built from them. Parameters are stored by
// position, so the builder depends on the slots checked here and not on the order of attributes in
// the XML.
TEST_F(NamedActionTest, ParsingKeepsTheTagTheParametersInOrderAndTheNumberedParametersOfOtherNames) {
    tinyxml2::XMLDocument document;
    document.Parse(
        R"(<Sequence tag="5" param2="a"><BezierBy cy2="7" x="1" time="2"/><Wobble param2="p" param3="q" param5="s"/></Sequence>)");
    std::unique_ptr<sActionInfo> root(ParticleManager::ParseSingleAction(nullptr, document.RootElement()));
    // Fatal, because the children are indexed below.
    ASSERT_EQ(root->m_vecChildren.size(), 2u);
    // Slot 0 is the tag. Sequence has no named parameters of its own here, so param2 follows
    // directly in slot 1.
    EXPECT_EQ(root->m_vecParams, (std::vector<std::string>{"5", "a"}));
    const sActionInfo* bezier = root->m_vecChildren[0];
    EXPECT_EQ(bezier->m_pParent, root.get());
    EXPECT_EQ(bezier->m_strName, "BezierBy");
    // The attributes are written as cy2, x, time but land in fixed slots: time in 1, x in 2 and
    // cy2 in 7. Missing ones, the tag included, stay as empty strings so that later slots do not
    // shift.
    EXPECT_EQ(bezier->m_vecParams, (std::vector<std::string>{"", "2", "1", "", "", "", "", "7"}));
    // Numbered parameters are read from param2 upwards until one is missing. With param4 absent,
    // reading stops after "q" and param5 is not kept.
    EXPECT_EQ(root->m_vecChildren[1]->m_vecParams, (std::vector<std::string>{"", "p", "q"}));
    // A null element gives a null tree.
    EXPECT_EQ(ParticleManager::ParseSingleAction(nullptr, nullptr), nullptr);
}

TEST_F(NamedActionTest, TaggedStepsAreHandedOutAndTheLaterOfOneTagWins) {
    // Filled by the build with pointers to steps inside the tree of actions.
    std::map<int, Action*> tags;
    FiniteTimeAction* root = Build(R"(
        <Sequence tag="9">
          <MoveTo tag="1" time="0.1" x="1" y="0"/>
          <EaseIn tag="2" rate="2"><MoveTo tag="1" time="0.1" x="2" y="0"/></EaseIn>
          <Callback tag="11"/>
        </Sequence>)",
                                   &tags);
    ASSERT_NE(root, nullptr);
    // The XML has five tags, but 1 occurs twice, so four entries remain. The size is checked
    // before the lookups because operator[] on a map adds a null entry for a key that is not
    // there.
    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(tags[9], root);
    EXPECT_EQ(root->getTag(), 9);
    // Children build before their wrapper, siblings left to right: the inner move tagged 1 came last.
    auto* ease = dynamic_cast<EaseIn*>(tags[2]);
    ASSERT_NE(ease, nullptr);
    EXPECT_EQ(tags[1], ease->getInnerAction());
    // The end point tells the two moves tagged 1 apart: the plain one goes to (1, 0), the one
    // inside the ease to (2, 0).
    EXPECT_EQ(static_cast<MoveTo*>(tags[1])->getEndPosition(), Vec2(2, 0));
    EXPECT_EQ(tags[1]->getTag(), 1);
    EXPECT_NE(dynamic_cast<ParticleCallbackAction*>(tags[11]), nullptr);
    // An element without a tag attribute leaves the engine's own default in place instead of 0,
    // which would look like a real tag.
    EXPECT_EQ(Build(R"(<MoveTo time="1" x="1" y="1"/>)")->getTag(), Action::INVALID_TAG);
}

// A value written as "low,high" is drawn when the action is built, so the test builds the same
// text again and again instead of running one action many times. Equal bounds, as in "3,3", fix
// the value.
TEST_F(NamedActionTest, RandomMovesDrawAtEachBuildWithinTheirRanges) {
    std::vector<float> xs;
    for (int i = 0; i < 20; ++i) {
        auto* move = static_cast<MoveBy*>(Build(R"(<MoveByRan time="0.5,0.5" x="-10,10" y="3,3"/>)"));
        ASSERT_NE(move, nullptr);
        EXPECT_FLOAT_EQ(move->getDuration(), 0.5f);
        EXPECT_GE(move->getDelta().x, -10.0f);
        EXPECT_LE(move->getDelta().x, 10.0f);
        EXPECT_FLOAT_EQ(move->getDelta().y, 3.0f);
        xs.push_back(move->getDelta().x);
    }
    // Twenty draws from a range 20 wide almost surely lie more than 1 apart, whereas one draw used
    // again for every build would give a spread of 0.
    EXPECT_GT(*std::max_element(xs.begin(), xs.end()) - *std::min_element(xs.begin(), xs.end()), 1.0f);
}

// Callbacks get their function after the build, through the tag map, and pass their own tag to it.
TEST_F(NamedActionTest, CallbacksRunWithTheirTagInsideRepeatsAndSequencesAndSilentlyWithoutAFunction) {
    std::map<int, Action*> tags;
    FiniteTimeAction* tree = Build(R"(
        <Sequence>
          <Repeat time="3"><Callback tag="7"/></Repeat>
          <DelayTime time="0.25"/>
          <Callback tag="8"/>
          <Callback/>
          <Callback tag="9"/>
        </Sequence>)",
                                   &tags);
    std::vector<int> calls;
    // Tag 9 and the untagged callback get no function; they must run through without effect and
    // must not stop the sequence.
    for (int tag : {7, 8})
        static_cast<ParticleCallbackAction*>(tags[tag])->SetCallback([&](int t) { calls.push_back(t); });
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(tree);
    step(1);
    // A callback takes no time, so all three rounds of the Repeat fit into the first frame, and
    // the delay then holds back tag 8.
    EXPECT_EQ(calls, (std::vector<int>{7, 7, 7}));
    // The delay of 0.25 s is 16 frames; 20 leave some margin for the steps after it.
    step(20);
    EXPECT_EQ(calls, (std::vector<int>{7, 7, 7, 8}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(NamedActionTest, CopiesOfTheGameActionsKeepTheirValuesButNoFunction) {
    ParticleCallbackAction* callback = ParticleCallbackAction::create();
    int calls = 0;
    callback->SetCallback([&](int) { ++calls; });
    Node* node = Node::create();
    scene->addChild(node);
    // Only the copies run, never the original. The closing nullptr ends the argument list of
    // Sequence::create.
    node->runAction(Sequence::create(callback->clone(), callback->reverse(), nullptr));
    step(2);
    EXPECT_EQ(calls, 0);

    ParticlePlayAnimationAction* play = ParticlePlayAnimationAction::create("attack", 4, 1);
    // The reverse of this action is a plain copy, so both results must carry the same three
    // values.
    for (ParticlePlayAnimationAction* copy : {play->clone(), play->reverse()}) {
        EXPECT_EQ(copy->GetName(), "attack");
        EXPECT_EQ(copy->GetDurationTo(), 4);
        EXPECT_EQ(copy->GetLoop(), 1);
    }
}

TEST_F(NamedActionTest, PlayAnimationPlaysOnTheArmatureVisualOfAnActionEffectOnly) {
    // The action effect names "body" as its res, so an armature effect becomes its visual, and
    // PlayAnimation has to reach that armature from inside the tree.
    ASSERT_TRUE(LoadEffects(R"(
        <Particle id="body" type="animate" resPath="armature/sample.ExportJson" res="sample" movement="idle" loop="true" deleteSelf="false"/>
        <Particle id="dance" type="action" res="body" loop="false" deleteSelf="false">
          <Sequence><DelayTime time="0.25"/><PlayAnimation name="attack" duration="0" loop="0"/></Sequence>
        </Particle>
        <Particle id="still" type="action" res="body" loop="false" deleteSelf="false">
          <Sequence><PlayAnimation name="attack" duration="0" loop="0"/></Sequence>
        </Particle>)"));
    auto* effect = static_cast<ParticleAction*>(Show("dance"));
    ASSERT_NE(effect, nullptr);
    auto* visual = static_cast<ParticleAnimate*>(effect->GetVisual());
    step(2);
    // Two frames in, the delay still holds, so the visual plays the movement of its own entry.
    EXPECT_EQ(visual->GetArmature()->getAnimation()->getCurrentMovementID(), "idle");
    stepSeconds(0.25f);
    EXPECT_EQ(visual->GetArmature()->getAnimation()->getCurrentMovementID(), "attack");
    // The tree ends as soon as PlayAnimation has run. Completion follows the tree and does not
    // wait for the attack movement to finish.
    EXPECT_EQ(Count(ParticleBase::MOVEMENT_COMPLETE), 1u);

    // The bare tree run on a plain node finds no visual and does nothing.
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(Manager()->GeneralAction("still", nullptr));
    step(2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(NamedActionTest, TheManagerBuildsAFreshTreeOfActionEntriesOnly) {
    ASSERT_TRUE(LoadEffects(R"(
        <Particle id="shake" type="action" loop="false" deleteSelf="false">
          <Sequence tag="3"><MoveBy tag="1" time="0.1" x="4" y="0"/><MoveBy time="0.1" x="-4" y="0"/></Sequence>
        </Particle>
        <Particle id="pic" type="general" loop="false" deleteSelf="false"/>)"));
    // One map for each build, so that steps with equal tags can be compared between the two trees.
    std::map<int, Action*> first;
    std::map<int, Action*> second;
    Action* a = Manager()->GeneralAction("shake", &first);
    Action* b = Manager()->GeneralAction("shake", &second);
    ASSERT_NE(a, nullptr);
    // Two builds of one entry must share no action, neither the root nor the inner step tagged 1
    // below.
    EXPECT_NE(a, b);
    EXPECT_EQ(first[3], a);
    EXPECT_EQ(second[3], b);
    EXPECT_NE(first[1], second[1]);
    // The tag map is optional.
    EXPECT_NE(Manager()->GeneralAction("shake", nullptr), nullptr);
    // An entry of another type and an unknown id both give null.
    EXPECT_EQ(Manager()->GeneralAction("pic", nullptr), nullptr);
    EXPECT_EQ(Manager()->GeneralAction("missing", nullptr), nullptr);
}

}  // namespace

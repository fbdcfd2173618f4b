/*
 * Translates the element names of an action tree into engine actions. kVocabulary ties each name
 * to its parameter names, its form and a builder function, and FindActionWord looks entries up by
 * name. Builders receive raw strings through sActionArgs, where index 0 is the tag, so their own
 * parameters start at 1. The caller has to fill the child list as the form demands, because
 * wrapper builders take the first child without checking that there is one.
 */
#include "effects/named_action_vocabulary.h"

#include <cstdint>
#include <cstdlib>
#include <unordered_map>

#include "common/tools.h"
#include "effects/particle_callback_action.h"
#include "effects/particle_play_animation_action.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_ease.h"
#include "engine/actions/action_fade_tint_blink.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"
#include "engine/actions/action_jump_bezier.h"
#include "engine/actions/action_scale_rotate_skew.h"
#include "engine/platform/random_helper.h"

using namespace engine;

float sActionArgs::Float(size_t i) const {
    // strtod stops at the first character that does not fit, so "1.5s" reads as 1.5.
    return i < m_vecParams.size() ? static_cast<float>(std::strtod(m_vecParams[i].c_str(), nullptr)) : 0.0f;
}

int sActionArgs::Int(size_t i) const {
    return i < m_vecParams.size() ? std::atoi(m_vecParams[i].c_str()) : 0;
}

float sActionArgs::Random(size_t i) const {
    // The text "0.5,2" gives a draw between 0.5 and 2, and a lone "3" gives the range 3 to 3.
    // Values after the second are ignored, and the two bounds are passed on in the order written,
    // without sorting.
    std::vector<float> range =
        i < m_vecParams.size() ? Func_Split_Float(m_vecParams[i], ',') : std::vector<float>();
    if (range.empty()) return 0.0f;
    float low = range[0];
    float high = range.size() > 1 ? range[1] : low;
    return RandomHelper::random_real(low, high);
}

namespace {

using Args = const sActionArgs&;

// x is the index of the first coordinate; the second is taken from the index after it.
Vec2 Point(Args a, size_t x) {
    return Vec2(a.Float(x), a.Float(x + 1));
}
Vec3 Point3D(Args a, size_t x) {
    return Vec3(a.Float(x), a.Float(x + 1), a.Float(x + 2));
}
// The cast keeps only the low eight bits: 255 stays 255, but 256 becomes 0 and -1 becomes 255.
uint8_t Byte(Args a, size_t i) {
    return static_cast<uint8_t>(a.Int(i));
}
// Signed, unlike Byte, so that a colour change can also be negative: -40 stays -40.
int16_t Delta(Args a, size_t i) {
    return static_cast<int16_t>(a.Int(i));
}
// Index 1 is the time, so the points start at 2: the target, then the two control points. The
// braces fill BezierConfig by position, so this order depends on the order of its fields.
BezierConfig Bezier(Args a) {
    return BezierConfig{Point(a, 2), Point(a, 4), Point(a, 6)};
}

// The first child as an interval action (eases take nothing else); null otherwise.
ActionInterval* Inner(Args a) {
    // front() requires a non-empty child list, which GeneralAction ensures by giving up on a
    // wrapper without a built child.
    return dynamic_cast<ActionInterval*>(a.m_vecChildren.front());
}

// An ease around something that is not an interval action yields null. GeneralAction passes that
// upward, where a surrounding list skips it and a surrounding wrapper fails as well.
template <class Ease>
FiniteTimeAction* BuildEase(Args a) {
    ActionInterval* inner = Inner(a);
    return inner ? Ease::create(inner) : nullptr;
}

// Works like BuildEase, with the rate taken from index 1. A missing rate is passed on as 0, not as
// some neutral default.
template <class Ease>
FiniteTimeAction* BuildRateEase(Args a) {
    ActionInterval* inner = Inner(a);
    return inner ? Ease::create(inner, a.Float(1)) : nullptr;
}

FiniteTimeAction* BuildBezierEase(Args a) {
    ActionInterval* inner = Inner(a);
    return inner ? EaseBezierAction::create(inner) : nullptr;
}

// Keeps the order of the tree, which for a Sequence is the order of play.
Vector<FiniteTimeAction*> Children(Args a) {
    Vector<FiniteTimeAction*> children;
    for (FiniteTimeAction* child : a.m_vecChildren) children.pushBack(child);
    return children;
}

// The position of a name in these lists fixes its index in the builders: "x" is second here, so it
// is read as parameter 2. Reordering or inserting a name means changing every builder that uses
// the list. The lists must also stay above kVocabulary, which copies them during static
// initialisation in order of definition.
const std::vector<const char*> kTimeXY = {"time", "x", "y"};
const std::vector<const char*> kTimeXYZ = {"time", "x", "y", "z"};
const std::vector<const char*> kJump = {"time", "x", "y", "height", "jumps"};
const std::vector<const char*> kBezier = {"time", "x", "y", "cx1", "cy1", "cx2", "cy2"};
const std::vector<const char*> kTime = {"time"};
const std::vector<const char*> kRate = {"rate"};
const std::vector<const char*> kColor = {"time", "r", "g", "b"};
const std::vector<const char*> kNone = {};

// The element name is the class name turned into text, so renaming an ease class would also change
// the word that trees have to use.
#define EASE(name) \
    { #name, kNone, sActionWord::WRAPPER, BuildEase < name> }
#define RATE_EASE(name) \
    { #name, kRate, sActionWord::WRAPPER, BuildRateEase < name> }

// FindActionWord hands out pointers into this vector, which stay valid because it is const and
// never grows. Repeat shares the kTime list, yet its builder reads that parameter as a whole
// number of repetitions.
const std::vector<sActionWord> kVocabulary = {
    {"MoveTo", kTimeXY, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* { return MoveTo::create(a.Float(1), Point(a, 2)); }},
    {"MoveBy", kTimeXY, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* { return MoveBy::create(a.Float(1), Point(a, 2)); }},
    {"MoveByRan", kTimeXY, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* {
         // C++ does not fix the order in which function arguments are evaluated. Drawing time and
         // x into locals first makes the order time, x, y on every compiler, so the same random
         // sequence gives the same movement.
         float time = a.Random(1);
         float x = a.Random(2);
         return MoveBy::create(time, Vec2(x, a.Random(3)));
     }},
    {"ScaleTo", kTimeXY, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* { return ScaleTo::create(a.Float(1), a.Float(2), a.Float(3)); }},
    {"ScaleBy", kTimeXY, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* { return ScaleBy::create(a.Float(1), a.Float(2), a.Float(3)); }},
    {"RotateTo", kTimeXY, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* { return RotateTo::create(a.Float(1), a.Float(2), a.Float(3)); }},
    {"RotateTo3D", kTimeXYZ, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* { return RotateTo::create(a.Float(1), Point3D(a, 2)); }},
    {"RotateBy", kTimeXY, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* { return RotateBy::create(a.Float(1), a.Float(2), a.Float(3)); }},
    {"RotateBy3D", kTimeXYZ, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* { return RotateBy::create(a.Float(1), Point3D(a, 2)); }},
    {"SkewTo", kTimeXY, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* { return SkewTo::create(a.Float(1), a.Float(2), a.Float(3)); }},
    {"SkewBy", kTimeXY, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* { return SkewBy::create(a.Float(1), a.Float(2), a.Float(3)); }},
    {"JumpBy", kJump, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* {
         // Point uses indices 2 and 3, which puts the height at 4 and the jump count at 5.
         return JumpBy::create(a.Float(1), Point(a, 2), a.Float(4), a.Int(5));
     }},
    {"JumpTo", kJump, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* {
         return JumpTo::create(a.Float(1), Point(a, 2), a.Float(4), a.Int(5));
     }},
    {"BezierBy", kBezier, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* { return BezierBy::create(a.Float(1), Bezier(a)); }},
    {"BezierTo", kBezier, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* { return BezierTo::create(a.Float(1), Bezier(a)); }},
    {"Blink",
     {"time", "blinks"},
     sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* { return Blink::create(a.Float(1), a.Int(2)); }},
    {"FadeTo",
     {"time", "opacity"},
     sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* { return FadeTo::create(a.Float(1), Byte(a, 2)); }},
    {"FadeIn", kTime, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* { return FadeIn::create(a.Float(1)); }},
    {"FadeOut", kTime, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* { return FadeOut::create(a.Float(1)); }},
    {"TintTo", kColor, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* {
         // The target colour is absolute, so each channel goes through Byte and wraps outside 0 to
         // 255.
         return TintTo::create(a.Float(1), Byte(a, 2), Byte(a, 3), Byte(a, 4));
     }},
    {"TintBy", kColor, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* {
         // These are changes to the current colour, hence the signed values.
         return TintBy::create(a.Float(1), Delta(a, 2), Delta(a, 3), Delta(a, 4));
     }},
    {"DelayTime", kTime, sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* { return DelayTime::create(a.Float(1)); }},
    {"Callback", kNone, sActionWord::LEAF,
     [](Args) -> FiniteTimeAction* { return ParticleCallbackAction::create(); }},
    {"PlayAnimation",
     {"name", "duration", "loop"},
     sActionWord::LEAF,
     [](Args a) -> FiniteTimeAction* {
         // The name is read straight from the vector, so it needs its own bounds check; Int
         // already returns 0 for a missing duration or loop.
         return ParticlePlayAnimationAction::create(a.m_vecParams.size() > 1 ? a.m_vecParams[1] : "",
                                                    a.Int(2), a.Int(3));
     }},
    {"Show", kNone, sActionWord::LEAF, [](Args) -> FiniteTimeAction* { return Show::create(); }},
    {"Hide", kNone, sActionWord::LEAF, [](Args) -> FiniteTimeAction* { return Hide::create(); }},
    {"RemoveSelf", kNone, sActionWord::LEAF,
     [](Args) -> FiniteTimeAction* { return RemoveSelf::create(true); }},
    {"Sequence", kNone, sActionWord::LIST,
     [](Args a) -> FiniteTimeAction* { return Sequence::create(Children(a)); }},
    {"Spawn", kNone, sActionWord::LIST,
     [](Args a) -> FiniteTimeAction* { return Spawn::create(Children(a)); }},
    {"RepeatForever", kNone, sActionWord::WRAPPER,
     [](Args a) -> FiniteTimeAction* { return RepeatForever::create(a.m_vecChildren.front()); }},
    {"Repeat", kTime, sActionWord::WRAPPER,
     [](Args a) -> FiniteTimeAction* { return Repeat::create(a.m_vecChildren.front(), a.Int(1)); }},
    RATE_EASE(EaseIn),
    RATE_EASE(EaseOut),
    RATE_EASE(EaseInOut),
    RATE_EASE(EaseElasticIn),
    RATE_EASE(EaseElasticOut),
    RATE_EASE(EaseElasticInOut),
    EASE(EaseExponentialIn),
    EASE(EaseExponentialOut),
    EASE(EaseExponentialInOut),
    EASE(EaseSineIn),
    EASE(EaseSineOut),
    EASE(EaseSineInOut),
    EASE(EaseBounceIn),
    EASE(EaseBounceOut),
    EASE(EaseBounceInOut),
    EASE(EaseBackIn),
    EASE(EaseBackOut),
    EASE(EaseBackInOut),
    {"EaseBezierAction", kNone, sActionWord::WRAPPER, BuildBezierEase},
    EASE(EaseQuadraticActionIn),
    EASE(EaseQuadraticActionOut),
    EASE(EaseQuadraticActionInOut),
    EASE(EaseQuarticActionIn),
    EASE(EaseQuarticActionOut),
    EASE(EaseQuarticActionInOut),
    EASE(EaseQuinticActionIn),
    EASE(EaseQuinticActionOut),
    EASE(EaseQuinticActionInOut),
    EASE(EaseCircleActionIn),
    EASE(EaseCircleActionOut),
    EASE(EaseCircleActionInOut),
    EASE(EaseCubicActionIn),
    EASE(EaseCubicActionOut),
    EASE(EaseCubicActionInOut),
};

#undef EASE
#undef RATE_EASE

}  // namespace

const sActionWord* FindActionWord(const std::string& name) {
    // Built once, on the first call. That call must not come from the static initialisation of
    // another source file, since kVocabulary might still be empty then and the index would stay
    // empty. If two entries shared a name, emplace would keep the first.
    static const std::unordered_map<std::string, const sActionWord*> kByName = [] {
        std::unordered_map<std::string, const sActionWord*> map;
        for (const sActionWord& word : kVocabulary) map.emplace(word.m_szName, &word);
        return map;
    }();
    // The match is exact, including upper and lower case.
    auto it = kByName.find(name);
    return it == kByName.end() ? nullptr : it->second;
}

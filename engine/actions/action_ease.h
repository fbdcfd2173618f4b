#pragma once

#include "engine/actions/action_interval.h"
#include "engine/actions/ease_functions.h"

namespace engine {

class Node;

// Runs an inner interval action with its progress bent by an ease curve. It lasts as long as the inner
// action; curves that overshoot (back, elastic) hand the inner action values outside 0..1.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    ActionInterval* getInnerAction() const { return _inner; }

    // The inner action's duration, taken from it until the ease starts; setting it has no effect.
    float getDuration() const override;
    void setDuration(float) override {}
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    bool initWithAction(ActionInterval* inner);
    virtual float ease(float t) const = 0;

private:
    ActionInterval* _inner = nullptr;
    bool _started = false;
};

// An ease by one curve of engine::ease; Reversed is the curve of its reverse (In and Out swap, InOut keeps
// its own). The parameter is the rate of the rate eases and the period of the elastic ones; other curves
// ignore it.
template <ease::Curve Curve, ease::Curve Reversed>
class EaseCurveAction : public ActionEase {
public:
    static constexpr float defaultParameter() {
        const bool elastic =
            Curve == ease::elasticEaseIn || Curve == ease::elasticEaseOut || Curve == ease::elasticEaseInOut;
        return elastic ? ease::kDefaultElasticPeriod : 1.0f;
    }

    static EaseCurveAction* create(ActionInterval* inner, float parameter = defaultParameter()) {
        return engine::create<EaseCurveAction>(inner, parameter);
    }

    bool init(ActionInterval* inner, float parameter) {
        if (!ActionEase::initWithAction(inner)) return false;
        _parameter = parameter;
        return true;
    }

    float getParameter() const { return _parameter; }

    EaseCurveAction* clone() const override { return create(getInnerAction()->clone(), _parameter); }

    ActionEase* reverse() const override {
        ActionInterval* reversed = getInnerAction()->reverse();
        if (reversed == nullptr) return nullptr;
        return EaseCurveAction<Reversed, Curve>::create(reversed, _parameter);
    }

protected:
    float ease(float t) const override { return Curve(t, _parameter); }

private:
    float _parameter = 1.0f;
};

// The ease actions by name: create(inner), and create(inner, rate) or create(inner, period) where the
// curve takes one.
using EaseIn = EaseCurveAction<ease::easeIn, ease::easeOut>;
using EaseOut = EaseCurveAction<ease::easeOut, ease::easeIn>;
using EaseInOut = EaseCurveAction<ease::easeInOut, ease::easeInOut>;
using EaseSineIn = EaseCurveAction<ease::sineEaseIn, ease::sineEaseOut>;
using EaseSineOut = EaseCurveAction<ease::sineEaseOut, ease::sineEaseIn>;
using EaseSineInOut = EaseCurveAction<ease::sineEaseInOut, ease::sineEaseInOut>;
using EaseExponentialIn = EaseCurveAction<ease::exponentialEaseIn, ease::exponentialEaseOut>;
using EaseExponentialOut = EaseCurveAction<ease::exponentialEaseOut, ease::exponentialEaseIn>;
using EaseExponentialInOut = EaseCurveAction<ease::exponentialEaseInOut, ease::exponentialEaseInOut>;
using EaseQuadraticActionIn = EaseCurveAction<ease::quadraticEaseIn, ease::quadraticEaseOut>;
using EaseQuadraticActionOut = EaseCurveAction<ease::quadraticEaseOut, ease::quadraticEaseIn>;
using EaseQuadraticActionInOut = EaseCurveAction<ease::quadraticEaseInOut, ease::quadraticEaseInOut>;
using EaseCubicActionIn = EaseCurveAction<ease::cubicEaseIn, ease::cubicEaseOut>;
using EaseCubicActionOut = EaseCurveAction<ease::cubicEaseOut, ease::cubicEaseIn>;
using EaseCubicActionInOut = EaseCurveAction<ease::cubicEaseInOut, ease::cubicEaseInOut>;
using EaseQuarticActionIn = EaseCurveAction<ease::quarticEaseIn, ease::quarticEaseOut>;
using EaseQuarticActionOut = EaseCurveAction<ease::quarticEaseOut, ease::quarticEaseIn>;
using EaseQuarticActionInOut = EaseCurveAction<ease::quarticEaseInOut, ease::quarticEaseInOut>;
using EaseQuinticActionIn = EaseCurveAction<ease::quinticEaseIn, ease::quinticEaseOut>;
using EaseQuinticActionOut = EaseCurveAction<ease::quinticEaseOut, ease::quinticEaseIn>;
using EaseQuinticActionInOut = EaseCurveAction<ease::quinticEaseInOut, ease::quinticEaseInOut>;
using EaseCircleActionIn = EaseCurveAction<ease::circleEaseIn, ease::circleEaseOut>;
using EaseCircleActionOut = EaseCurveAction<ease::circleEaseOut, ease::circleEaseIn>;
using EaseCircleActionInOut = EaseCurveAction<ease::circleEaseInOut, ease::circleEaseInOut>;
using EaseBackIn = EaseCurveAction<ease::backEaseIn, ease::backEaseOut>;
using EaseBackOut = EaseCurveAction<ease::backEaseOut, ease::backEaseIn>;
using EaseBackInOut = EaseCurveAction<ease::backEaseInOut, ease::backEaseInOut>;
using EaseElasticIn = EaseCurveAction<ease::elasticEaseIn, ease::elasticEaseOut>;
using EaseElasticOut = EaseCurveAction<ease::elasticEaseOut, ease::elasticEaseIn>;
using EaseElasticInOut = EaseCurveAction<ease::elasticEaseInOut, ease::elasticEaseInOut>;
using EaseBounceIn = EaseCurveAction<ease::bounceEaseIn, ease::bounceEaseOut>;
using EaseBounceOut = EaseCurveAction<ease::bounceEaseOut, ease::bounceEaseIn>;
using EaseBounceInOut = EaseCurveAction<ease::bounceEaseInOut, ease::bounceEaseInOut>;

// An ease by a cubic Bézier of four values; the default (0, 1/3, 2/3, 1) leaves the progress as it is.
class EaseBezierAction : public ActionEase {
public:
    static EaseBezierAction* create(ActionInterval* inner);
    bool init(ActionInterval* inner);
    void setBezierParams(float p0, float p1, float p2, float p3);

    EaseBezierAction* clone() const override;
    EaseBezierAction* reverse() const override;

protected:
    float ease(float t) const override;

private:
    float _p0 = 0;
    float _p1 = 1.0f / 3;
    float _p2 = 2.0f / 3;
    float _p3 = 1;
};

}  // namespace engine

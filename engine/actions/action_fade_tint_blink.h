#pragma once

#include <cstdint>

#include "engine/actions/action_interval.h"
#include "engine/actions/property_tween.h"

namespace engine {

class Node;

// Turns the target's visibility off and on `blinks` times; the visibility it had at the start comes back
// when the action stops.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    bool initWithDuration(float duration, int blinks);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;
    Blink* reverse() const override;

private:
    int _blinks = 0;
    bool _originalVisible = true;
    bool _restoreVisible = false;
};

// Fades the opacity from its start value to a fixed one, through the target's setOpacity.
class FadeTo : public PropertyTween {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    FadeTo* reverse() const override;

protected:
    Vec3 read(const Node& target) const override;
    void write(Node& target, const Vec3& values) const override;
};

// Fades to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeIn* reverse() const override;
};

// Fades to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeOut* reverse() const override;
};

// Tints the colour from its start value to a fixed one, through the target's setColor.
class TintTo : public PropertyTween {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue);

    TintTo* clone() const override;
    TintTo* reverse() const override;

protected:
    Vec3 read(const Node& target) const override;
    // Every component stays within 0..255, whatever the deltas or an overshooting ease ask for.
    void write(Node& target, const Vec3& values) const override;
};

// Tints the colour by signed deltas.
class TintBy : public TintTo {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;

protected:
    Vec3 endFrom(const Vec3& start) const override;
};

}  // namespace engine

#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/effects/animation_frame.h"

namespace engine {

// A sequence of sprite frames with their timing, played on a sprite by Animate.
class Animation : public Ref {
public:
    static Animation* create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops = 1);
    // Every frame one unit long, without user info.
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay,
                                             unsigned loops = 1);
    bool init(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops);
    Animation* clone() const;

    const Vector<AnimationFrame*>& getFrames() const { return _frames; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    float getTotalDelayUnits() const;
    // Length of one pass in seconds: total delay units times the delay per unit.
    float getDuration() const { return getTotalDelayUnits() * _delayPerUnit; }
    unsigned getLoops() const { return _loops; }
    void setLoops(unsigned loops) { _loops = loops; }
    // Whether Animate puts the sprite's original frame back when it stops (default false).
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

private:
    Vector<AnimationFrame*> _frames;
    float _delayPerUnit = 0;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace engine

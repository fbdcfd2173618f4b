/*
 * Holds the frames, the seconds per delay unit and the number of passes that Animate plays. Both
 * factories and clone end in init, which copies the list but shares the frame objects; clone
 * duplicates the frames beforehand.
 */
#include "engine/effects/animation.h"

namespace engine {

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops) {
    return engine::create<Animation>(frames, delayPerUnit, loops);
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay,
                                             unsigned loops) {
    Vector<AnimationFrame*> animationFrames;
    for (SpriteFrame* frame : frames) {
        AnimationFrame* animationFrame = AnimationFrame::create(frame, 1, ValueMap());
        // A null sprite frame makes the frame's init fail, and the whole animation is then
        // refused, since pushBack cannot take null.
        if (!animationFrame) return nullptr;
        animationFrames.pushBack(animationFrame);
    }
    return create(animationFrames, delay, loops);
}

bool Animation::init(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops) {
    _frames = frames;
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    return true;
}

Animation* Animation::clone() const {
    Vector<AnimationFrame*> frames;
    for (AnimationFrame* frame : _frames) frames.pushBack(frame->clone());
    Animation* copy = create(frames, _delayPerUnit, _loops);
    // Set separately because create does not take this flag.
    if (copy) copy->setRestoreOriginalFrame(_restoreOriginalFrame);
    return copy;
}

float Animation::getTotalDelayUnits() const {
    float units = 0;
    for (AnimationFrame* frame : _frames) units += frame->getDelayUnits();
    return units;
}

}  // namespace engine

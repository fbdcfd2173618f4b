#pragma once

#include <vector>

#include "engine/actions/action_interval.h"
#include "engine/base/value.h"
#include "engine/effects/animation.h"

namespace engine {

class Node;

// The payload of the custom event sent whenever Animate shows a frame that carries user info.
struct AnimationFrameDisplayedEvent {
    static constexpr const char* NAME = "engine.animationFrameDisplayed";
    Node* target;
    const ValueMap* userInfo;
};

// Plays an animation on a sprite (other targets are left alone): over duration x loops, every frame whose
// start time is reached is shown in order, also the frames a long step passes over.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return _animation; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override;
    Animate* reverse() const override;

private:
    // Start time of frame `index` counted over all passes.
    float startTimeOf(size_t index) const;

    Animation* _animation = nullptr;
    std::vector<float> _frameStarts;  // within one pass, seconds
    size_t _nextFrame = 0;            // over all passes
    SpriteFrame* _originalFrame = nullptr;
};

}  // namespace engine

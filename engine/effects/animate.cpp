/*
 * Plays an Animation on a sprite as an interval action. initWithAnimation fixes the total length
 * and works out when each frame starts within a pass, and startWithTarget rewinds to the first
 * frame. update turns progress into seconds and shows the frames that have come due, with
 * _nextFrame remembering how far it got over all passes. stop puts back the sprite's earlier frame
 * if one was kept.
 */
#include "engine/effects/animate.h"

#include <new>

#include "engine/base/engine_services.h"
#include "engine/events/event_dispatcher.h"
#include "engine/scene/sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    Animate* animate = new (std::nothrow) Animate();
    if (!animate) return nullptr;
    if (!animate->initWithAnimation(animation)) {
        delete animate;
        return nullptr;
    }
    animate->autorelease();
    return animate;
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    // The length is fixed here, so loops must be set on the animation beforehand: a 0.4 s pass
    // played twice gives 0.8 s.
    initWithDuration(animation->getDuration() * animation->getLoops());
    _animation = animation;
    _animation->retain();
    float start = 0;
    for (AnimationFrame* frame : animation->getFrames()) {
        // The start is stored before the frame's own delay is added: delays of 1, 2 and 1 units at
        // 0.1 s give 0, 0.1 and 0.3.
        _frameStarts.push_back(start);
        start += frame->getDelayUnits() * animation->getDelayPerUnit();
    }
    return true;
}

Animate::~Animate() {
    if (_originalFrame) _originalFrame->release();
    if (_animation) _animation->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _nextFrame = 0;
    // A restart lets go of the frame kept by an earlier run.
    if (_originalFrame) _originalFrame->release();
    _originalFrame = nullptr;
    Sprite* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && _animation->getRestoreOriginalFrame() && sprite->getSpriteFrame()) {
        _originalFrame = sprite->getSpriteFrame();
        // Needs its own reference, since the sprite is about to be given other frames.
        _originalFrame->retain();
    }
}

void Animate::stop() {
    Sprite* sprite = dynamic_cast<Sprite*>(_target);
    if (sprite && _originalFrame) sprite->setSpriteFrame(_originalFrame);
    ActionInterval::stop();
}

// With starts 0, 0.1, 0.3 and a 0.4 s pass, index 4 is frame 1 of the second pass: 0.4 + 0.1 =
// 0.5. There must be at least one frame, as count is a divisor; update returns early otherwise.
float Animate::startTimeOf(size_t index) const {
    size_t count = _frameStarts.size();
    return static_cast<float>(index / count) * _animation->getDuration() + _frameStarts[index % count];
}

void Animate::update(float t) {
    Sprite* sprite = dynamic_cast<Sprite*>(_target);
    const Vector<AnimationFrame*>& frames = _animation->getFrames();
    if (!sprite || frames.empty()) return;
    const size_t total = frames.size() * _animation->getLoops();
    const float time = t * getDuration();
    while (_nextFrame < total && startTimeOf(_nextFrame) <= time) {
        AnimationFrame* frame = frames.at(_nextFrame % frames.size());
        // Advanced before the dispatch, so the frame already counts as shown when a listener runs.
        ++_nextFrame;
        sprite->setSpriteFrame(frame->getSpriteFrame());
        if (frame->getUserInfo().empty()) continue;
        // The event lives on the stack and points into the frame, so a listener must copy whatever
        // it wants to keep.
        AnimationFrameDisplayedEvent event{sprite, &frame->getUserInfo()};
        EngineServices::getInstance()->eventDispatcher->dispatchCustomEvent(
            AnimationFrameDisplayedEvent::NAME, &event);
        // A listener may have stopped this action (or removed its sprite); then no later frame is shown.
        if (isStopped()) return;
    }
}

Animate* Animate::clone() const {
    Animation* copy = _animation->clone();
    return copy ? create(copy) : nullptr;
}

Animate* Animate::reverse() const {
    Vector<AnimationFrame*> frames;
    // Each clone keeps its own delay, so delays 1, 2, 3 play as 3, 2, 1.
    for (auto it = _animation->getFrames().rbegin(); it != _animation->getFrames().rend(); ++it)
        frames.pushBack((*it)->clone());
    Animation* reversed = Animation::create(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    if (!reversed) return nullptr;
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(reversed);
}

}  // namespace engine

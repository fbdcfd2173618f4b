/*
 * Builds a frame that holds a reference to its sprite frame, taken in init and given back on
 * destruction, and its own copy of the user info.
 */
#include "engine/effects/animation_frame.h"

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    return engine::create<AnimationFrame>(spriteFrame, delayUnits, userInfo);
}

bool AnimationFrame::init(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    if (!spriteFrame) return false;
    _spriteFrame = spriteFrame;
    _spriteFrame->retain();
    _delayUnits = delayUnits;
    _userInfo = userInfo;
    return true;
}

AnimationFrame::~AnimationFrame() {
    // Null when init refused a missing sprite frame.
    if (_spriteFrame) _spriteFrame->release();
}

}  // namespace engine

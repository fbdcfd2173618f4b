#pragma once

#include "engine/base/ref.h"
#include "engine/base/value.h"
#include "engine/scene/sprite_frame.h"

namespace engine {

// One frame of a frame animation: the picture, how many delay units it stays, and free user info
// (a frame that carries any announces itself when shown).
class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);
    bool init(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);
    ~AnimationFrame() override;
    AnimationFrame* clone() const { return create(_spriteFrame, _delayUnits, _userInfo); }

    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    float getDelayUnits() const { return _delayUnits; }
    const ValueMap& getUserInfo() const { return _userInfo; }

private:
    SpriteFrame* _spriteFrame = nullptr;
    float _delayUnits = 1;
    ValueMap _userInfo;
};

}  // namespace engine

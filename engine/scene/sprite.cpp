#include "engine/scene/sprite.h"

#include <utility>

#include "engine/app/director.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture_2d.h"
#include "engine/scene/texture_cache.h"

namespace engine {
namespace {

template <class F>
Sprite* createWith(F init) {
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite && init(sprite)) return static_cast<Sprite*>(sprite->autorelease());
    delete sprite;
    return nullptr;
}

}  // namespace

Sprite* Sprite::create() {
    return engine::create<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    return createWith([&](Sprite* sprite) { return sprite->initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWith([&](Sprite* sprite) { return sprite->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWith([&](Sprite* sprite) { return sprite->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWith([&](Sprite* sprite) { return sprite->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWith([&](Sprite* sprite) { return sprite->initWithSpriteFrameName(name); });
}

Sprite::Sprite() = default;

Sprite::~Sprite() {
    if (_spriteFrame) _spriteFrame->release();
    if (_texture) _texture->release();
}

bool Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0.0f, 0.0f, size.width, size.height));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return false;
    init();
    setTexture(texture);
    setTextureRect(rect);
    keepSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    init();
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    keepSpriteFrame(frame);
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect());
    setContentSize(frame->getOriginalSize());
}

void Sprite::keepSpriteFrame(SpriteFrame* frame) {
    if (frame) frame->retain();
    if (_spriteFrame) _spriteFrame->release();
    _spriteFrame = frame;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void Sprite::setTextureRect(const Rect& rect) {
    _textureRect = rect;
    setContentSize(rect.size);
}

SpriteQuad Sprite::getQuad() const {
    SpriteQuad quad;
    if (!_texture || _texture->getPixelsWide() <= 0 || _texture->getPixelsHigh() <= 0) return quad;
    Size size = _texture->getContentSize();
    float left = _textureRect.getMinX() / size.width;
    float right = _textureRect.getMaxX() / size.width;
    float top = _textureRect.getMinY() / size.height;
    float bottom = _textureRect.getMaxY() / size.height;
    if (_flippedX) std::swap(left, right);
    if (_flippedY) std::swap(top, bottom);
    quad.tl = Tex2F(left, top);
    quad.tr = Tex2F(right, top);
    quad.bl = Tex2F(left, bottom);
    quad.br = Tex2F(right, bottom);
    return quad;
}

}  // namespace engine

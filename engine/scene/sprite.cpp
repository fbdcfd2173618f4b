/*
 * Builds sprites from files, textures and sprite frames and turns them into draw commands. The
 * create functions that take a source go through createWith; the file and texture inits end in the
 * one taking a rectangle, which also makes a frame for it, while names are looked up and passed to
 * initWithSpriteFrame. Texture, rectangle, kept frame and content size together decide the
 * picture: quadRect places the rectangle within the content and getQuad gives its texture
 * coordinates. After setPolygon, the given mesh is drawn instead.
 */
#include "engine/scene/sprite.h"

#include <utility>

#include "engine/base/engine_services.h"
#include "engine/scene/draw_recorder.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture_2d.h"
#include "engine/scene/texture_cache.h"

namespace engine {
namespace {

// Runs the given init on a new sprite and returns it autoreleased, so a caller that keeps it must
// retain it or add it to a parent. A failed init deletes the sprite and gives null; deleting a
// null sprite after a failed allocation does nothing.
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
    // The sprite holds separate references to the frame and the texture, even when the frame shows
    // that same texture, so both are released.
    if (_spriteFrame) _spriteFrame->release();
    if (_texture) _texture->release();
}

bool Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = EngineServices::getInstance()->textureCache->addImage(file);
    // A picture that cannot be loaded stops here, which makes create(file) return null.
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
    // Keeps a frame matching the rectangle, untrimmed and with no offset, so getSpriteFrame works
    // for sprites made from files and textures too.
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
    // Null leaves the current picture as it is, unlike setTexture, where null removes the texture.
    if (!frame) return;
    keepSpriteFrame(frame);
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect());
    // Must come after setTextureRect, which sets the content size to the trimmed rectangle's size;
    // the frame's original size has to win.
    setContentSize(frame->getOriginalSize());
}

void Sprite::keepSpriteFrame(SpriteFrame* frame) {
    // Retaining before releasing keeps the object alive when the same frame is set again;
    // setTexture uses the same order.
    if (frame) frame->retain();
    if (_spriteFrame) _spriteFrame->release();
    _spriteFrame = frame;
}

// Changes the texture alone: the rectangle, content size and kept frame stay, so a caller
// switching to a picture of another size sets the rectangle as well.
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
    // Without a texture of positive size there is nothing to divide by, so the quad keeps its
    // default coordinates.
    if (!_texture || _texture->getPixelsWide() <= 0 || _texture->getPixelsHigh() <= 0) return quad;
    Size size = _texture->getContentSize();
    float left = _textureRect.getMinX() / size.width;
    float right = _textureRect.getMaxX() / size.width;
    float top = _textureRect.getMinY() / size.height;
    float bottom = _textureRect.getMaxY() / size.height;
    // Flips swap texture coordinates, not positions: on a texture 100 wide, a rectangle from x 20
    // to 60 gives left 0.2 and right 0.6, and flipping in x makes them 0.6 and 0.2.
    if (_flippedX) std::swap(left, right);
    if (_flippedY) std::swap(top, bottom);
    quad.tl = Tex2F(left, top);
    quad.tr = Tex2F(right, top);
    quad.bl = Tex2F(left, bottom);
    quad.br = Tex2F(right, bottom);
    return quad;
}

Rect Sprite::quadRect() const {
    const Size& content = getContentSize();
    Vec2 offset = _spriteFrame ? _spriteFrame->getOffset() : Vec2::ZERO;
    // For a content size of 64 by 64, a rectangle of 40 by 50 and an offset of (3, -2), x is 12 +
    // 3 = 15 and y is 7 - 2 = 5.
    return Rect((content.width - _textureRect.size.width) / 2.0f + offset.x,
                (content.height - _textureRect.size.height) / 2.0f + offset.y, _textureRect.size.width,
                _textureRect.size.height);
}

SpriteMesh& Sprite::getPolygon() {
    // Until setPolygon is called the mesh is rebuilt on each call, so changes made through the
    // returned reference are lost at the next call and do not reach draw.
    if (_customPolygon) return _polygon;
    SpriteQuad quad = getQuad();
    Rect area = quadRect();
    float x0 = area.getMinX(), x1 = area.getMaxX(), y0 = area.getMinY(), y1 = area.getMaxY();
    _polygon.vertices = {{Vec3(x0, y0, 0.0f), Color4B::WHITE, quad.bl},
                         {Vec3(x1, y0, 0.0f), Color4B::WHITE, quad.br},
                         {Vec3(x0, y1, 0.0f), Color4B::WHITE, quad.tl},
                         {Vec3(x1, y1, 0.0f), Color4B::WHITE, quad.tr}};
    // Vertices run bottom left, bottom right, top left, top right; the two triangles share the
    // edge between 1 and 2 and wind the same way.
    _polygon.indices = {0, 1, 2, 1, 3, 2};
    return _polygon;
}

void Sprite::setPolygon(const SpriteMesh& mesh) {
    _polygon = mesh;
    _customPolygon = true;
}

void Sprite::draw(DrawRecorder& recorder) {
    DrawCommand command =
        recorder.makeCommand(_customPolygon ? DrawCommandKind::MESH : DrawCommandKind::SPRITE, *this);
    command.texture = DrawTexture::of(_texture);
    command.textureRect = _textureRect;
    command.quadRect = quadRect();
    // The frame's turn counts only while the sprite shows the frame's own rectangle; once
    // setTextureRect picks a different one, the flag is false although the frame is still kept.
    command.textureRotated =
        _spriteFrame && _spriteFrame->isRotated() && _spriteFrame->getRect() == _textureRect;
    command.flippedX = _flippedX;
    command.flippedY = _flippedY;
    if (_customPolygon) command.mesh = _polygon;
    recorder.emit(std::move(command));
}

}  // namespace engine

/*
 * Records passes of drawing into a texture; nothing is rasterised here. init ties together the
 * texture, its empty content and a child sprite that shows it; begin or beginWithClear then opens
 * a DrawRecorder, and end closes it and hands the texture a content object with the finished pass
 * appended. One pass can be open at a time: a second begin, or an end without a begin, is logged
 * and ignored. The viewport mapping is read when a pass starts, so a later change affects the next
 * pass.
 */
#include "engine/render/render_texture.h"

#include "engine/base/engine_services.h"
#include "engine/base/log.h"
#include "engine/scene/draw_recorder.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture_2d.h"

namespace engine {
namespace {

int s_nextTextureNumber = 0;

}  // namespace

RenderTexture* RenderTexture::create(int pixelsWide, int pixelsHigh) {
    return engine::create<RenderTexture>(pixelsWide, pixelsHigh);
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    if (_texture) _texture->release();
}

bool RenderTexture::init(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        log("RenderTexture: bad size %dx%d", pixelsWide, pixelsHigh);
        return false;
    }
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _texture = Texture2D::create();
    // This reference belongs to the node and is given back in the destructor.
    _texture->retain();
    _texture->initWithSource(Texture2D::Source::RENDER_TEXTURE,
                             "RenderTexture#" + std::to_string(++s_nextTextureNumber), pixelsWide,
                             pixelsHigh);
    auto content = std::make_shared<RenderedContent>();
    content->pixelsWide = pixelsWide;
    content->pixelsHigh = pixelsHigh;
    _texture->setRenderedContent(content);
    _sprite = Sprite::createWithTexture(_texture);
    _sprite->setFlippedY(true);
    _sprite->setAnchorPoint(Vec2::ZERO);
    addChild(_sprite);
    setContentSize(_texture->getContentSize());
    return true;
}

void RenderTexture::setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport) {
    // A rectangle without area would divide by zero in pointsToPixels, so it turns the viewport
    // off.
    _hasViewport = fullRect.size.width > 0.0f && fullRect.size.height > 0.0f;
    _rtBegin = rtBegin;
    _fullRect = fullRect;
    _fullViewport = fullViewport;
}

Mat4 RenderTexture::pointsToPixels() const {
    if (!_hasViewport) {
        float scale = EngineServices::getInstance()->contentScaleFactor;
        return Mat4::createScale(scale, scale, 1.0f);
    }
    // The step added last acts first: with a 100-wide fullRect at origin 0, a 200-wide viewport at
    // origin 10 and rtBegin 5, x = 30 goes to 25, then 50, then 60.
    Mat4 mapping = Mat4::createTranslation(_fullViewport.origin.x, _fullViewport.origin.y, 0.0f);
    mapping.scale(_fullViewport.size.width / _fullRect.size.width,
                  _fullViewport.size.height / _fullRect.size.height, 1.0f);
    mapping.translate(-_rtBegin.x - _fullRect.origin.x, -_rtBegin.y - _fullRect.origin.y, 0.0f);
    return mapping;
}

void RenderTexture::begin() {
    startPass(false, Color4F());
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    startPass(true, Color4F(r, g, b, a));
}

void RenderTexture::startPass(bool clear, const Color4F& colour) {
    if (_recorder) {
        log("RenderTexture: begin while a pass is open");
        return;
    }
    Size size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh));
    _recorder = std::make_unique<DrawRecorder>(size, _pixelsWide, _pixelsHigh, pointsToPixels());
    if (clear) {
        _recorder->beginWithClear(colour);
    } else {
        _recorder->begin();
    }
}

// The texture gets a new content object: draw lists captured earlier keep the picture they showed.
void RenderTexture::end() {
    if (!_recorder) {
        log("RenderTexture: end without begin");
        return;
    }
    _lastPass = _recorder->end();
    _recorder.reset();
    auto content = std::make_shared<RenderedContent>();
    content->pixelsWide = _pixelsWide;
    content->pixelsHigh = _pixelsHigh;
    // A cleared pass covers what came before, so the list can start afresh; otherwise it grows by
    // one pass.
    if (!_lastPass.cleared && _texture->getRenderedContent())
        content->passes = _texture->getRenderedContent()->passes;
    content->passes.push_back(_lastPass);
    _texture->setRenderedContent(content);
}

}  // namespace engine

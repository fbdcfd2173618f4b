/*
 * Creates sprite frames, each a rectangle on a shared texture plus the data needed to place a
 * trimmed picture. The short forms fill in the defaults, the file form first gets its texture from
 * the texture cache, and both lead to the full createWithTexture.
 */
#include "engine/scene/sprite_frame.h"

#include "engine/base/engine_services.h"
#include "engine/scene/texture_2d.h"
#include "engine/scene/texture_cache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& imageFile, const Rect& rect) {
    // Without trimming data the rectangle is the whole picture: not turned, no offset, and an
    // original size equal to its own.
    return create(imageFile, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& imageFile, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    Texture2D* texture = EngineServices::getInstance()->textureCache->addImage(imageFile);
    return texture ? createWithTexture(texture, rect, rotated, offset, originalSize) : nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    return engine::create<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    // Failing before anything is stored leaves _texture null, which the destructor checks for.
    if (!texture) return false;
    _texture = texture;
    // Each frame holds its own reference, so the texture outlives any sprite or cache entry that
    // drops it.
    _texture->retain();
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

SpriteFrame* SpriteFrame::clone() const {
    // The copy shares the texture and takes its own reference to it; no pixels are duplicated.
    return createWithTexture(_texture, _rect, _rotated, _offset, _originalSize);
}

}  // namespace engine

/*
 * Each slot owns one counted reference to its texture: copying, loading and destruction go through
 * setTexture, which keeps retains and releases paired.
 */
#include "engine/ui/texture_slot.h"

#include "engine/base/engine_services.h"
#include "engine/scene/texture_2d.h"
#include "engine/scene/texture_cache.h"

namespace engine::ui {

TextureSlot::TextureSlot(const TextureSlot& other) : _path(other._path) {
    setTexture(other._texture);
}

TextureSlot& TextureSlot::operator=(const TextureSlot& other) {
    if (this != &other) {
        _path = other._path;
        setTexture(other._texture);
    }
    return *this;
}

TextureSlot::~TextureSlot() {
    setTexture(nullptr);
}

bool TextureSlot::load(const std::string& path) {
    _path = path;
    setTexture(path.empty() ? nullptr : EngineServices::getInstance()->textureCache->addImage(path));
    return _texture != nullptr;
}

Size TextureSlot::getSize() const {
    return _texture ? _texture->getContentSize() : Size::ZERO;
}

void TextureSlot::setTexture(Texture2D* texture) {
    // The new texture is retained before the old one is released, because both may be the same
    // object and releasing first could free it at a count of one.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

}  // namespace engine::ui

/*
 * Describes pictures by source, name and pixel size, and keeps them in a map by path or key. A
 * file texture reads just its size from the picture's header; one made from a decoded image also
 * holds a copy of the pixels. The map keeps the reference each texture was created with and gives
 * it up on removal or destruction, so a caller that needs a texture for longer must retain it.
 */
#include "engine/scene/texture_2d.h"

#include "engine/base/engine_services.h"
#include "engine/platform/image.h"
#include "engine/scene/texture_cache.h"

#include "engine/base/log.h"

namespace engine {

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0 || !image->getData()) return false;
    auto pixels = std::make_shared<ImagePixels>();
    pixels->width = image->getWidth();
    pixels->height = image->getHeight();
    pixels->rgba.assign(image->getData(), image->getData() + image->getDataLen());
    _pixels = std::move(pixels);
    return initWithSource(Source::MEMORY, std::string(), image->getWidth(), image->getHeight());
}

bool Texture2D::initWithSource(Source source, const std::string& name, int pixelsWide, int pixelsHigh) {
    _source = source;
    _sourceName = name;
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    return true;
}

Size Texture2D::getContentSize() const {
    // With a factor of 2, a picture 200 pixels wide is 100 units wide.
    float scale = EngineServices::getInstance()->contentScaleFactor;
    return Size(static_cast<float>(_pixelsWide) / scale, static_cast<float>(_pixelsHigh) / scale);
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (Texture2D* cached = getTextureForKey(path)) return cached;
    int width = 0;
    int height = 0;
    // A failed load stores nothing, so a later call with the same path tries the file again.
    if (path.empty() || !Image::readSizeFromFile(path, &width, &height)) {
        log("TextureCache: cannot load \"%s\"", path.c_str());
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->initWithSource(Texture2D::Source::FILE, path, width, height);
    _textures[path] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    // A key already in the map wins: the new image is ignored, even if its pixels differ.
    if (Texture2D* cached = getTextureForKey(key)) return cached;
    if (!image) return nullptr;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    // initWithImage left the name empty; this second call sets the key and leaves the copied
    // pixels alone.
    texture->initWithSource(Texture2D::Source::MEMORY, key, image->getWidth(), image->getHeight());
    _textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(key);
    if (it == _textures.end()) return;
    Texture2D* texture = it->second;
    _textures.erase(it);
    texture->release();
}

void TextureCache::removeAllTextures() {
    // The member map is already empty when the releases run, so code they reach finds no entry
    // that is about to go.
    std::unordered_map<std::string, Texture2D*> textures;
    textures.swap(_textures);
    for (auto& entry : textures) entry.second->release();
}

}  // namespace engine

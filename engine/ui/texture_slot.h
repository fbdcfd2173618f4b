#pragma once

#include <string>

#include "engine/base/geometry.h"

namespace engine {
class Texture2D;
}

namespace engine::ui {

// One picture a widget shows: the path it was asked for, and the texture when that file could be loaded. A
// missing picture keeps its path and leaves the slot without a texture, never failing.
class TextureSlot {
public:
    TextureSlot() = default;
    TextureSlot(const TextureSlot& other);
    TextureSlot& operator=(const TextureSlot& other);
    ~TextureSlot();

    // Records the path and loads it as a local file; true when a texture was loaded. An empty path clears.
    bool load(const std::string& path);

    const std::string& getPath() const { return _path; }
    Texture2D* getTexture() const { return _texture; }
    bool isLoaded() const { return _texture != nullptr; }
    // The picture's size in points, zero without a texture.
    Size getSize() const;

private:
    void setTexture(Texture2D* texture);

    std::string _path;
    Texture2D* _texture = nullptr;
};

}  // namespace engine::ui

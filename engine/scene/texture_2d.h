#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

class Image;
struct RenderedContent;

// The pixels of a texture made from a decoded image: 8-bit RGBA, straight alpha, top row first.
struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// A picture as the model knows it: where it comes from and its size in pixels (nothing is uploaded).
class Texture2D : public Ref {
public:
    enum class Source { NONE, FILE, MEMORY, RENDER_TEXTURE };

    static Texture2D* create() { return engine::create<Texture2D>(); }
    bool init() { return true; }
    // Takes the image's size and a copy of its pixels, so the picture still draws after the image is gone;
    // the source is a memory key until the cache names it.
    bool initWithImage(Image* image);
    bool initWithSource(Source source, const std::string& name, int pixelsWide, int pixelsHigh);

    Source getSource() const { return _source; }
    // The file path, memory key or render-texture name.
    const std::string& getSourceName() const { return _sourceName; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSize() const;
    // Recorded only.
    void setAntiAliasTexParameters() { _antiAlias = true; }
    void setAliasTexParameters() { _antiAlias = false; }
    bool isAntiAlias() const { return _antiAlias; }
    // A render texture's picture: the passes drawn into it (replaced, never changed, on every pass).
    void setRenderedContent(std::shared_ptr<const RenderedContent> content) {
        _rendered = std::move(content);
    }
    const std::shared_ptr<const RenderedContent>& getRenderedContent() const { return _rendered; }
    // A memory texture's pixels (null for the other sources).
    const std::shared_ptr<const ImagePixels>& getImagePixels() const { return _pixels; }

private:
    Source _source = Source::NONE;
    std::string _sourceName;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    bool _antiAlias = true;
    std::shared_ptr<const RenderedContent> _rendered;
    std::shared_ptr<const ImagePixels> _pixels;
};

}  // namespace engine

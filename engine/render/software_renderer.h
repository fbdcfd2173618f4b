#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/compositor.h"
#include "engine/render/picture.h"
#include "engine/render/text_rasterizer.h"
#include "engine/scene/draw_command.h"

namespace engine {

// Rasterises a draw list into an RGBA picture of the list's pixel size with pixman: textured quads and
// meshes through the full node transform (bilinear), colour rectangles, text with FreeType, particles and
// streaks drawn simply, clips by stencil (inverted too) or rectangle, and render textures from the passes
// they carry. Colour is composited premultiplied ("source over") in 8 bits; the output is straight alpha, as
// PNG stores it. Pictures are decoded once per path into the compositing format; a picture that cannot be
// loaded draws nothing. Text pictures and render-texture pictures are kept while consecutive renders use
// them.
class SoftwareRenderer {
public:
    SoftwareRenderer();
    ~SoftwareRenderer();

    // The font for text that names none, or one that cannot be found (default: DejaVu Sans).
    void setDefaultFont(const std::string& path) { _defaultFont = path; }

    // 8-bit RGBA, straight alpha, top row first, list.pixelsWide x list.pixelsHigh.
    std::vector<unsigned char> render(const DrawList& list);
    // Renders and writes a PNG; false (with a log line) when the list is empty-sized or the file fails.
    bool renderToPng(const DrawList& list, const std::string& path);

private:
    class Pass;
    template <class T>
    struct Kept {
        T value;
        bool used = true;
    };

    void renderInto(const DrawList& list, Picture& canvas);
    // Drops the kept pictures the last render did not use.
    void forgetUnused();
    const Picture* texture(const DrawTexture& source);
    const Picture* picture(const std::string& path);
    const Picture* renderedTexture(const std::shared_ptr<const RenderedContent>& content);
    // A memory texture's pixels as a picture, made once while they are drawn.
    const Picture* memoryTexture(const std::shared_ptr<const ImagePixels>& pixels);
    // The command's text drawn at pixelSize pixels a line, made once while it is shown.
    const Picture* textPicture(const DrawCommand& command, float pixelSize, float outlinePixels);
    // A turned picture drawn the same in the last render is resampled once and then copied: null the first
    // time a key is seen, then the picture resample() made.
    const Picture* stillPicture(const std::string& key, const std::function<Picture()>& resample);
    std::string fontPath(const std::string& font) const;

    std::unordered_map<std::string, std::unique_ptr<Picture>> _pictures;
    std::map<const RenderedContent*, Kept<std::pair<std::shared_ptr<const RenderedContent>, Picture>>>
        _rendered;
    std::map<const ImagePixels*, Kept<std::pair<std::shared_ptr<const ImagePixels>, Picture>>> _memory;
    std::unordered_map<std::string, Kept<std::unique_ptr<Picture>>> _texts;
    std::unordered_map<std::string, Kept<std::unique_ptr<Picture>>> _still;
    TextRasterizer _text;
    Compositor _compositor;
    std::string _defaultFont;
};

}  // namespace engine

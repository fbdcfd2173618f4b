#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/raster_canvas.h"
#include "engine/render/text_rasterizer.h"
#include "engine/scene/draw_command.h"

namespace engine {

// Rasterises a draw list into an RGBA picture of the list's pixel size: textured quads and meshes through the
// full node transform, colour rectangles, text with FreeType, particles and streaks drawn simply, clips by
// stencil (inverted too) or rectangle, and render textures from the passes they carry. Colour is composited
// premultiplied ("source over"); the output is straight alpha, as PNG stores it. Pictures are decoded once
// per path; a picture that cannot be loaded draws nothing.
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
    struct Vertex {
        Vec2 position;  // target pixels, y down
        Vec2 texel;     // texture pixels
        float tint[4];  // premultiplied colour the texture is multiplied by
    };
    struct Geometry {
        std::vector<Vertex> vertices;
        std::vector<unsigned short> indices;
        const RasterTexture* texture = nullptr;  // null: the tint alone
        Rect sampleArea;                         // texels the samples stay in
    };
    class Pass;
    class GeometryBuilder;

    void renderInto(const DrawList& list, RasterCanvas& canvas);
    // The command's triangles in target pixels; false when it draws nothing.
    bool buildGeometry(const DrawCommand& command, const Mat4& toPixels, Geometry& geometry);
    // One per draw kind, each false when its command draws nothing.
    bool buildSprite(const DrawCommand& command, GeometryBuilder& out);
    bool buildMesh(const DrawCommand& command, GeometryBuilder& out);
    bool buildColorRect(const DrawCommand& command, GeometryBuilder& out);
    bool buildText(const DrawCommand& command, GeometryBuilder& out);
    bool buildParticles(const DrawCommand& command, GeometryBuilder& out);
    bool buildStreak(const DrawCommand& command, GeometryBuilder& out);
    bool buildShape(const DrawCommand& command, GeometryBuilder& out);
    const RasterTexture* texture(const DrawTexture& source);
    const RasterTexture* picture(const std::string& path);
    const RasterTexture* renderedTexture(const std::shared_ptr<const RenderedContent>& content);
    std::string fontPath(const std::string& font) const;

    std::unordered_map<std::string, std::unique_ptr<RasterTexture>> _pictures;
    std::map<const RenderedContent*, std::pair<std::shared_ptr<const RenderedContent>, RasterTexture>>
        _rendered;
    RasterTexture _textPicture;  // the text of the command being drawn
    TextRasterizer _text;
    std::string _defaultFont;
};

}  // namespace engine

#include "engine/render/software_renderer.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/image.h"
#include "engine/render/png_writer.h"

namespace engine {
namespace {

const char* const kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Per-pixel share (0..1) that a clip lets through.
using Mask = std::vector<float>;

// The premultiplied tint of a displayed colour and opacity.
void tintOf(const Color3B& colour, uint8_t opacity, float out[4]) {
    float alpha = opacity / 255.0f;
    out[0] = colour.r / 255.0f * alpha;
    out[1] = colour.g / 255.0f * alpha;
    out[2] = colour.b / 255.0f * alpha;
    out[3] = alpha;
}

// The target's units (origin bottom-left) to its pixels (origin top-left).
Mat4 targetToPixels(const DrawList& list) {
    float sx = list.size.width > 0.0f ? list.pixelsWide / list.size.width : 1.0f;
    float sy = list.size.height > 0.0f ? list.pixelsHigh / list.size.height : 1.0f;
    Mat4 mapping = Mat4::createTranslation(0.0f, static_cast<float>(list.pixelsHigh), 0.0f);
    mapping.scale(sx, -sy, 1.0f);
    return mapping;
}

}  // namespace

// One list being drawn onto one canvas, with the masks of its clips.
class SoftwareRenderer::Pass {
public:
    Pass(SoftwareRenderer& renderer, const DrawList& list, RasterCanvas& canvas)
        : _renderer(renderer), _list(list), _canvas(canvas), _toPixels(targetToPixels(list)) {}

    void run() {
        if (_list.cleared) _canvas.clear(_list.clearColor);
        for (const DrawCommand& command : _list.commands) {
            Geometry geometry;
            if (!_renderer.buildGeometry(command, _toPixels, geometry)) continue;
            const Mask* mask = command.clips.empty() ? nullptr : &combinedMask(command.clips);
            draw(geometry, mask);
        }
    }

private:
    template <class Shade>
    void forEachPixel(const Geometry& geometry, Shade&& shade) {
        const auto& v = geometry.vertices;
        for (size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
            unsigned short a = geometry.indices[i], b = geometry.indices[i + 1], c = geometry.indices[i + 2];
            if (a >= v.size() || b >= v.size() || c >= v.size()) continue;
            forEachPixelInTriangle(v[a].position, v[b].position, v[c].position, _canvas.width(),
                                   _canvas.height(), [&](int x, int y, float wa, float wb, float wc) {
                                       float colour[4];
                                       sampleAt(geometry, v[a], v[b], v[c], wa, wb, wc, colour);
                                       shade(x, y, colour);
                                   });
        }
    }

    static void sampleAt(const Geometry& geometry, const Vertex& a, const Vertex& b, const Vertex& c,
                         float wa, float wb, float wc, float out[4]) {
        float texel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        if (geometry.texture) {
            float tx = a.texel.x * wa + b.texel.x * wb + c.texel.x * wc;
            float ty = a.texel.y * wa + b.texel.y * wb + c.texel.y * wc;
            geometry.texture->sample(tx, ty, geometry.sampleArea, texel);
        }
        for (int k = 0; k < 4; ++k) out[k] = texel[k] * (a.tint[k] * wa + b.tint[k] * wb + c.tint[k] * wc);
    }

    void draw(const Geometry& geometry, const Mask* mask) {
        int width = _canvas.width();
        forEachPixel(geometry, [&](int x, int y, float colour[4]) {
            if (mask) {
                float share = (*mask)[static_cast<size_t>(y) * width + x];
                for (int k = 0; k < 4; ++k) colour[k] *= share;
            }
            if (colour[3] > 0.0f) _canvas.blend(x, y, colour);
        });
    }

    // Where the stencil draws (alpha above the threshold when it is below 1), or the rectangle; inverted
    // flips it.
    const Mask& clipMask(int index) {
        auto found = _masks.find(index);
        if (found != _masks.end()) return found->second;
        const DrawClip& clip = _list.clips[static_cast<size_t>(index)];
        Mask mask(static_cast<size_t>(_canvas.width()) * _canvas.height(), 0.0f);
        if (!clip.stencil) {
            Rect area = _toPixels.transformRect(clip.rect);
            for (int y = 0; y < _canvas.height(); ++y) {
                for (int x = 0; x < _canvas.width(); ++x) {
                    if (area.containsPoint(Vec2(x + 0.5f, y + 0.5f)))
                        mask[static_cast<size_t>(y) * _canvas.width() + x] = 1.0f;
                }
            }
        }
        for (const DrawCommand& command : clip.stencilCommands) {
            Geometry geometry;
            if (!_renderer.buildGeometry(command, _toPixels, geometry)) continue;
            forEachPixel(geometry, [&](int x, int y, float colour[4]) {
                bool through = clip.alphaThreshold >= 1.0f || colour[3] > clip.alphaThreshold;
                if (through) mask[static_cast<size_t>(y) * _canvas.width() + x] = 1.0f;
            });
        }
        if (clip.inverted) {
            for (float& share : mask) share = 1.0f - share;
        }
        return _masks.emplace(index, std::move(mask)).first->second;
    }

    const Mask& combinedMask(const std::vector<int>& clips) {
        std::string key;
        for (int index : clips) key += std::to_string(index) + ",";
        auto found = _combined.find(key);
        if (found != _combined.end()) return found->second;
        Mask mask(static_cast<size_t>(_canvas.width()) * _canvas.height(), 1.0f);
        for (int index : clips) {
            if (index < 0 || static_cast<size_t>(index) >= _list.clips.size()) continue;
            const Mask& one = clipMask(index);
            for (size_t i = 0; i < mask.size(); ++i) mask[i] *= one[i];
        }
        return _combined.emplace(key, std::move(mask)).first->second;
    }

    SoftwareRenderer& _renderer;
    const DrawList& _list;
    RasterCanvas& _canvas;
    Mat4 _toPixels;
    std::map<int, Mask> _masks;
    std::map<std::string, Mask> _combined;
};

SoftwareRenderer::SoftwareRenderer() : _defaultFont(kDefaultFont) {}

SoftwareRenderer::~SoftwareRenderer() = default;

std::vector<unsigned char> SoftwareRenderer::render(const DrawList& list) {
    RasterCanvas canvas(list.pixelsWide, list.pixelsHigh);
    renderInto(list, canvas);
    return canvas.toRgba8();
}

bool SoftwareRenderer::renderToPng(const DrawList& list, const std::string& path) {
    if (list.pixelsWide <= 0 || list.pixelsHigh <= 0) {
        log("SoftwareRenderer: nothing to write to %s (no frame size)", path.c_str());
        return false;
    }
    return writePng(path, list.pixelsWide, list.pixelsHigh, render(list).data());
}

void SoftwareRenderer::renderInto(const DrawList& list, RasterCanvas& canvas) {
    Pass(*this, list, canvas).run();
}

const RasterTexture* SoftwareRenderer::picture(const std::string& path) {
    auto found = _pictures.find(path);
    if (found != _pictures.end()) return found->second.get();
    std::unique_ptr<RasterTexture> decoded;
    Image* image = Image::create();
    if (image && !path.empty() && image->initWithImageFile(path)) {
        decoded = std::make_unique<RasterTexture>(
            RasterTexture::fromRgba8(image->getWidth(), image->getHeight(), image->getData()));
    }
    const RasterTexture* result = decoded.get();
    _pictures[path] = std::move(decoded);
    return result;
}

// A render texture's passes, drawn in order onto a transparent picture held bottom row first.
const RasterTexture* SoftwareRenderer::renderedTexture(
    const std::shared_ptr<const RenderedContent>& content) {
    auto found = _rendered.find(content.get());
    if (found != _rendered.end()) return &found->second.second;
    RasterCanvas canvas(content->pixelsWide, content->pixelsHigh);
    for (const DrawList& pass : content->passes) renderInto(pass, canvas);
    auto& entry = _rendered[content.get()];
    entry.first = content;
    entry.second = canvas.toTexture(true);
    return &entry.second;
}

const RasterTexture* SoftwareRenderer::texture(const DrawTexture& source) {
    switch (source.source) {
        case Texture2D::Source::FILE:
        case Texture2D::Source::MEMORY:
            return picture(source.name);
        case Texture2D::Source::RENDER_TEXTURE:
            return source.rendered ? renderedTexture(source.rendered) : nullptr;
        case Texture2D::Source::NONE:
            break;
    }
    return nullptr;
}

std::string SoftwareRenderer::fontPath(const std::string& font) const {
    if (font.empty()) return _defaultFont;
    std::string found = FileUtils::getInstance()->fullPathForFilename(font);
    return found.empty() ? _defaultFont : found;
}

// One command's triangles as they are gathered: node-space points go through the command's transform to
// target pixels and carry the command's tint unless a step gives its own colour.
class SoftwareRenderer::GeometryBuilder {
public:
    GeometryBuilder(const DrawCommand& command, const Mat4& toPixels, Geometry& geometry)
        : transform(toPixels * command.transform), geometry(geometry) {
        tintOf(command.color, command.opacity, tint);
    }

    void vertex(const Vec2& local, const Vec2& texel, const float* colour) {
        Vertex v;
        v.position = transform.transformPoint(local);
        v.texel = texel;
        for (int k = 0; k < 4; ++k) v.tint[k] = colour[k];
        geometry.vertices.push_back(v);
    }
    // The two triangles of the last four vertices, added bottom-left, bottom-right, top-left, top-right.
    void closeQuad() {
        auto base = static_cast<unsigned short>(geometry.vertices.size() - 4);
        for (unsigned short index : {0, 1, 2, 1, 3, 2})
            geometry.indices.push_back(static_cast<unsigned short>(base + index));
    }
    // A node-space rectangle in the tint, with the texels of its bottom-left, bottom-right, top-left and
    // top-right corners.
    void box(const Rect& r, const Vec2 texels[4]) {
        const Vec2 corners[4] = {Vec2(r.getMinX(), r.getMinY()), Vec2(r.getMaxX(), r.getMinY()),
                                 Vec2(r.getMinX(), r.getMaxY()), Vec2(r.getMaxX(), r.getMaxY())};
        for (int k = 0; k < 4; ++k) vertex(corners[k], texels[k], tint);
        closeQuad();
    }
    // Samples the whole of a picture w x h texels big (held top row first) and returns the corner texels
    // box() takes.
    void sampleWhole(float w, float h, Vec2 texels[4]) {
        geometry.sampleArea = Rect(0.0f, 0.0f, w, h);
        texels[0] = Vec2(0.0f, h);
        texels[1] = Vec2(w, h);
        texels[2] = Vec2(0.0f, 0.0f);
        texels[3] = Vec2(w, 0.0f);
    }

    const Mat4 transform;
    float tint[4];
    Geometry& geometry;
};

bool SoftwareRenderer::buildGeometry(const DrawCommand& command, const Mat4& toPixels, Geometry& geometry) {
    GeometryBuilder out(command, toPixels, geometry);
    switch (command.kind) {
        case DrawCommandKind::SPRITE:
            return buildSprite(command, out);
        case DrawCommandKind::MESH:
            return buildMesh(command, out);
        case DrawCommandKind::COLOR_RECT:
            return buildColorRect(command, out);
        case DrawCommandKind::TEXT:
            return buildText(command, out);
        case DrawCommandKind::PARTICLES:
            return buildParticles(command, out);
        case DrawCommandKind::STREAK:
            return buildStreak(command, out);
        case DrawCommandKind::SHAPE:
            return buildShape(command, out);
    }
    return false;
}

bool SoftwareRenderer::buildSprite(const DrawCommand& command, GeometryBuilder& out) {
    Geometry& geometry = out.geometry;
    geometry.texture = texture(command.texture);
    if (!geometry.texture) return false;
    const Rect& r = command.textureRect;
    // Texels of the picture's bottom-left, bottom-right, top-left and top-right corners.
    Vec2 texels[4] = {Vec2(r.getMinX(), r.getMaxY()), Vec2(r.getMaxX(), r.getMaxY()),
                      Vec2(r.getMinX(), r.getMinY()), Vec2(r.getMaxX(), r.getMinY())};
    geometry.sampleArea = r;
    if (command.textureRotated) {
        // Stored turned a quarter clockwise in the atlas: the picture's top edge runs down the region's right
        // side.
        Rect region(r.origin.x, r.origin.y, r.size.height, r.size.width);
        texels[0] = Vec2(region.getMinX(), region.getMinY());
        texels[1] = Vec2(region.getMinX(), region.getMaxY());
        texels[2] = Vec2(region.getMaxX(), region.getMinY());
        texels[3] = Vec2(region.getMaxX(), region.getMaxY());
        geometry.sampleArea = region;
    }
    if (command.flippedX) {
        std::swap(texels[0], texels[1]);
        std::swap(texels[2], texels[3]);
    }
    if (command.flippedY) {
        std::swap(texels[0], texels[2]);
        std::swap(texels[1], texels[3]);
    }
    out.box(command.quadRect, texels);
    return true;
}

// Each vertex's own colour is multiplied into the tint.
bool SoftwareRenderer::buildMesh(const DrawCommand& command, GeometryBuilder& out) {
    Geometry& geometry = out.geometry;
    geometry.texture = texture(command.texture);
    if (!geometry.texture) return false;
    float width = float(geometry.texture->width), height = float(geometry.texture->height);
    geometry.sampleArea = Rect(0.0f, 0.0f, width, height);
    for (const MeshVertex& mv : command.mesh.vertices) {
        float colour[4];
        float alpha = mv.color.a / 255.0f;
        float own[4] = {mv.color.r / 255.0f * alpha, mv.color.g / 255.0f * alpha, mv.color.b / 255.0f * alpha,
                        alpha};
        for (int k = 0; k < 4; ++k) colour[k] = out.tint[k] * own[k];
        out.vertex(Vec2(mv.position.x, mv.position.y), Vec2(mv.texCoords.u * width, mv.texCoords.v * height),
                   colour);
    }
    geometry.indices = command.mesh.indices;
    return true;
}

bool SoftwareRenderer::buildColorRect(const DrawCommand& command, GeometryBuilder& out) {
    const Vec2 none[4];
    out.box(Rect(Vec2::ZERO, command.contentSize), none);
    return true;
}

// Glyphs are drawn at the size they appear, up to 512 pixels a line (larger text is magnified).
bool SoftwareRenderer::buildText(const DrawCommand& command, GeometryBuilder& out) {
    const Mat4& transform = out.transform;
    float scale = std::sqrt(transform.m[0] * transform.m[0] + transform.m[1] * transform.m[1]);
    if (!(scale > 0.0f) || !(command.fontSize > 0.0f) || command.text.empty()) return false;
    scale = std::min(scale, 512.0f / command.fontSize);
    if (!_text.render(command.text, fontPath(command.font), command.fontSize * scale,
                      command.outlineSize * scale, command.textColor, command.outlineColor, command.alignment,
                      _textPicture)) {
        return false;
    }
    out.geometry.texture = &_textPicture;
    float width = _textPicture.width / scale, height = _textPicture.height / scale;
    static const float kShare[] = {0.0f, 0.5f, 1.0f};
    float share = command.sizedToText ? command.anchorPoint.x : kShare[static_cast<int>(command.alignment)];
    float left = (command.contentSize.width - width) * share;
    float bottom = command.contentSize.height - height;
    Vec2 texels[4];
    out.sampleWhole(float(_textPicture.width), float(_textPicture.height), texels);
    out.box(Rect(left, bottom, width, height), texels);
    return true;
}

// A square of the point size around each point; without a picture, squares of the tint.
bool SoftwareRenderer::buildParticles(const DrawCommand& command, GeometryBuilder& out) {
    const RasterTexture* picture = texture(command.texture);
    out.geometry.texture = picture;
    Vec2 texels[4];
    out.sampleWhole(picture ? float(picture->width) : 0.0f, picture ? float(picture->height) : 0.0f, texels);
    float half = command.pointSize / 2.0f;
    for (const Vec2& point : command.points) {
        out.box(Rect(point.x - half, point.y - half, command.pointSize, command.pointSize), texels);
    }
    return !out.geometry.indices.empty();
}

// A strip of the streak's width, fading from nothing at the oldest point to full at the head.
bool SoftwareRenderer::buildStreak(const DrawCommand& command, GeometryBuilder& out) {
    size_t count = command.points.size();
    for (size_t i = 0; i + 1 < count; ++i) {
        Vec2 from = command.points[i], to = command.points[i + 1];
        Vec2 along = (to - from).getNormalized();
        Vec2 side(-along.y * command.pointSize / 2.0f, along.x * command.pointSize / 2.0f);
        float older[4], newer[4];
        for (int k = 0; k < 4; ++k) {
            older[k] = out.tint[k] * float(i) / float(count - 1);
            newer[k] = out.tint[k] * float(i + 1) / float(count - 1);
        }
        out.vertex(from - side, Vec2::ZERO, older);
        out.vertex(from + side, Vec2::ZERO, older);
        out.vertex(to - side, Vec2::ZERO, newer);
        out.vertex(to + side, Vec2::ZERO, newer);
        out.closeQuad();
    }
    return !out.geometry.indices.empty();
}

// A convex polygon as a fan.
bool SoftwareRenderer::buildShape(const DrawCommand& command, GeometryBuilder& out) {
    Geometry& geometry = out.geometry;
    for (const Vec2& point : command.points) out.vertex(point, Vec2::ZERO, out.tint);
    for (size_t i = 1; i + 1 < command.points.size(); ++i) {
        geometry.indices.push_back(0);
        geometry.indices.push_back(static_cast<unsigned short>(i));
        geometry.indices.push_back(static_cast<unsigned short>(i + 1));
    }
    return !geometry.indices.empty();
}

}  // namespace engine

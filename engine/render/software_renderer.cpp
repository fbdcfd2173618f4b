/*
 * Rasterises recorded draw lists with pixman into RGBA bytes or a PNG file. render makes a canvas
 * and renderInto runs a Pass over it, which turns the commands in order into filled shapes and
 * hands them to the compositor with a clip mask. Pictures come from the renderer's caches: decoded
 * files stay, while texts, render textures, memory pictures and resampled sprites are dropped by
 * forgetUnused once a render has gone by without them. A render texture is drawn by calling
 * renderInto from inside another pass, so the state of one list lives in its Pass.
 */
#include "engine/render/software_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/image.h"
#include "engine/render/png_writer.h"

namespace engine {
namespace {

// Used when a command names no font and when the named one is not found.
const char* const kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// pixman's coordinates are 16.16 fixed point: what lies further out than this is not drawn.
constexpr double kFixedLimit = 30000.0;
// Polygons are cut to the target grown by this many pixels, so far-off corners stay representable.
constexpr float kCutMargin = 64.0f;

// The target's units (origin bottom-left) to its pixels (origin top-left).
Mat4 targetToPixels(const DrawList& list) {
    // A list of 480 x 320 units on 960 x 640 pixels scales by 2, so (10, 20) goes to x = 20 and y
    // = 640 - 40 = 600. The negative y scale turns the axis over and the translation brings it
    // back onto the picture. A size of zero scales by 1 instead of dividing by it.
    float sx = list.size.width > 0.0f ? list.pixelsWide / list.size.width : 1.0f;
    float sy = list.size.height > 0.0f ? list.pixelsHigh / list.size.height : 1.0f;
    Mat4 mapping = Mat4::createTranslation(0.0f, static_cast<float>(list.pixelsHigh), 0.0f);
    mapping.scale(sx, -sy, 1.0f);
    return mapping;
}

bool finite(const Vec2& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

pixman_fixed_t fixed(double value) {
    return pixman_double_to_fixed(value);
}

// Target pixels to texels: u = m[0] x + m[1] y + m[2], v = m[3] x + m[4] y + m[5].
struct Affine {
    double m[6] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};

    // The map taking the three points to the three texels; false when the points lie on a line.
    static bool between(const Vec2 points[3], const Vec2 texels[3], Affine& out) {
        // Two edges from the first point fix the linear part, and the first point itself fixes the
        // offset. For points (0, 0), (10, 0), (0, 10) and texels (0, 0), (20, 0), (0, 20) the
        // determinant is 100 and m[0] is 20 x 10 / 100 = 2 texels per pixel.
        double ax = points[1].x - points[0].x, ay = points[1].y - points[0].y;
        double bx = points[2].x - points[0].x, by = points[2].y - points[0].y;
        double det = ax * by - bx * ay;
        if (!(std::fabs(det) > 1e-12) || !std::isfinite(det)) return false;
        double du[2] = {texels[1].x - texels[0].x, texels[2].x - texels[0].x};
        double dv[2] = {texels[1].y - texels[0].y, texels[2].y - texels[0].y};
        // [du; dv] = M [a b]: M = [du; dv] [a b]^-1.
        out.m[0] = (du[0] * by - du[1] * ay) / det;
        out.m[1] = (du[1] * ax - du[0] * bx) / det;
        out.m[3] = (dv[0] * by - dv[1] * ay) / det;
        out.m[4] = (dv[1] * ax - dv[0] * bx) / det;
        out.m[2] = texels[0].x - out.m[0] * points[0].x - out.m[1] * points[0].y;
        out.m[5] = texels[0].y - out.m[3] * points[0].x - out.m[4] * points[0].y;
        return true;
    }

    // The tolerance grows with the entry: 0.00001 near zero, about 0.01 for an offset of 1000.
    // Maps worked out from neighbouring triangles of one picture can differ by rounding, and an
    // exact comparison would split them into separate draws.
    bool near(const Affine& other) const {
        for (int k = 0; k < 6; ++k) {
            if (std::fabs(m[k] - other.m[k]) > 1e-5 * (1.0 + std::fabs(m[k]))) return false;
        }
        return true;
    }

    // As a pixman transform sampling a view whose first texel is (left, top); false when out of range.
    bool toPixman(int left, int top, pixman_transform_t& out) const {
        // The view's own coordinates start at 0, so the offsets lose the texel it begins at. The
        // limit is checked after that, since these are the numbers that must fit in 16.16, whose
        // whole part ends at 32767.
        double rows[2][3] = {{m[0], m[1], m[2] - left}, {m[3], m[4], m[5] - top}};
        for (auto& row : rows) {
            for (double v : row) {
                if (!std::isfinite(v) || std::fabs(v) > kFixedLimit) return false;
            }
        }
        out = {{{fixed(rows[0][0]), fixed(rows[0][1]), fixed(rows[0][2])},
                {fixed(rows[1][0]), fixed(rows[1][1]), fixed(rows[1][2])},
                {0, 0, pixman_fixed_1}}};
        return true;
    }
};

// The part of a convex polygon inside the box (Sutherland-Hodgman, one box side at a time).
std::vector<Vec2> cutToBox(std::vector<Vec2> polygon, float x0, float y0, float x1, float y1) {
    struct Side {
        int axis;
        float limit;
        bool below;  // inside is below the limit
    };
    const Side sides[] = {{0, x0, false}, {0, x1, true}, {1, y0, false}, {1, y1, true}};
    // The polygon left by one side is the input of the next. Where an edge crosses, one end is
    // inside and the other is not, so b - a is not zero: from x = -10 to x = 30 against a limit of
    // 0, t is 10 / 40 = 0.25. A corner on the limit counts as inside and is kept as it is.
    for (const Side& side : sides) {
        std::vector<Vec2> kept;
        auto inside = [&](const Vec2& p) {
            float v = side.axis == 0 ? p.x : p.y;
            return side.below ? v <= side.limit : v >= side.limit;
        };
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Vec2& from = polygon[i];
            const Vec2& to = polygon[(i + 1) % polygon.size()];
            if (inside(from)) kept.push_back(from);
            if (inside(from) != inside(to)) {
                float a = side.axis == 0 ? from.x : from.y, b = side.axis == 0 ? to.x : to.y;
                float t = (side.limit - a) / (b - a);
                kept.push_back(from + (to - from) * t);
            }
        }
        polygon = std::move(kept);
        if (polygon.empty()) break;
    }
    return polygon;
}

pixman_point_fixed_t fixedPoint(const Vec2& p) {
    return {fixed(p.x), fixed(p.y)};
}

// The premultiplied pixman colour of a colour and opacity (0..1).
pixman_color_t premultiplied(const Color3B& colour, float alpha) {
    auto channel = [](float v) { return static_cast<uint16_t>(std::clamp(v, 0.0f, 1.0f) * 65535.0f + 0.5f); };
    return {channel(colour.r / 255.0f * alpha), channel(colour.g / 255.0f * alpha),
            channel(colour.b / 255.0f * alpha), channel(alpha)};
}

uint8_t alphaByte(float alpha) {
    return static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// One list being drawn onto one canvas, with the masks of its clips. Every kind of command becomes quads or
// triangles filled by a picture (sampled through an affine map), a colour or a gradient.
class SoftwareRenderer::Pass {
public:
    Pass(SoftwareRenderer& renderer, const DrawList& list, Picture& canvas)
        : _renderer(renderer), _list(list), _canvas(canvas), _toPixels(targetToPixels(list)) {}

    void run() {
        if (_list.cleared) _canvas.clear(_list.clearColor);
        for (const DrawCommand& command : _list.commands) {
            CompositeTarget target;
            target.picture = &_canvas;
            if (!command.clips.empty() && !combinedMask(command.clips, target)) continue;
            draw(command, target);
        }
    }

private:
    // What fills a shape: a picture's texels (clamped at the edges of the sampled area) in a tint, or the
    // tint alone.
    struct Paint {
        const Picture* picture = nullptr;
        PixelBox area;  // texels sampled
        Affine toTexels;
        Color3B colour = Color3B::WHITE;
        float alpha = 1.0f;
        bool lasting =
            false;  // the picture lives as long as the renderer (a decoded file, never a memory one)
    };

    void draw(const DrawCommand& command, const CompositeTarget& target) {
        _target = target;
        _transform = _toPixels * command.transform;
        switch (command.kind) {
            case DrawCommandKind::SPRITE:
                return drawSprite(command);
            case DrawCommandKind::MESH:
                return drawMesh(command);
            case DrawCommandKind::COLOR_RECT:
                return drawQuad(Rect(Vec2::ZERO, command.contentSize), nullptr, tint(command));
            case DrawCommandKind::TEXT:
                return drawText(command);
            case DrawCommandKind::PARTICLES:
                return drawParticles(command);
            case DrawCommandKind::STREAK:
                return drawStreak(command);
            case DrawCommandKind::SHAPE:
                return drawPolygon(command.points, tint(command));
        }
    }

    static Paint tint(const DrawCommand& command) {
        Paint paint;
        paint.colour = command.color;
        paint.alpha = command.opacity / 255.0f;
        return paint;
    }

    void drawSprite(const DrawCommand& command) {
        Paint paint = tint(command);
        paint.picture = _renderer.texture(command.texture);
        paint.lasting = command.texture.source == Texture2D::Source::FILE;
        if (!paint.picture) return;
        const Rect& r = command.textureRect;
        // Texels of the picture's bottom-left, bottom-right, top-left and top-right corners.
        Vec2 texels[4] = {Vec2(r.getMinX(), r.getMaxY()), Vec2(r.getMaxX(), r.getMaxY()),
                          Vec2(r.getMinX(), r.getMinY()), Vec2(r.getMaxX(), r.getMinY())};
        Rect area = r;
        if (command.textureRotated) {
            // Stored turned a quarter clockwise in the atlas: the picture's top edge runs down the region's
            // right side.
            area = Rect(r.origin.x, r.origin.y, r.size.height, r.size.width);
            // A 30 x 40 picture stored at (10, 20) fills 40 x 30 texels there, from (10, 20) to
            // (50, 50). Its top-left corner is then at texel (50, 20) and its top-right at (50,
            // 50).
            texels[0] = Vec2(area.getMinX(), area.getMinY());
            texels[1] = Vec2(area.getMinX(), area.getMaxY());
            texels[2] = Vec2(area.getMaxX(), area.getMinY());
            texels[3] = Vec2(area.getMaxX(), area.getMaxY());
        }
        // Flips swap corners after the turn, so they mirror the picture as shown and not as
        // stored. The area stays as it is, since the same texels are sampled.
        if (command.flippedX) {
            std::swap(texels[0], texels[1]);
            std::swap(texels[2], texels[3]);
        }
        if (command.flippedY) {
            std::swap(texels[0], texels[2]);
            std::swap(texels[1], texels[3]);
        }
        drawQuad(command.quadRect, texels, paint, area);
    }

    // Each vertex's own colour is multiplied into the tint, one colour per triangle; neighbouring triangles
    // that share their texel map and colour are drawn as one, so no seam shows between them.
    void drawMesh(const DrawCommand& command) {
        const Picture* picture = _renderer.texture(command.texture);
        if (!picture) return;
        const auto& vertices = command.mesh.vertices;
        const auto& indices = command.mesh.indices;
        float w = float(picture->width()), h = float(picture->height());
        std::vector<Vec2> group;
        Paint paint = tint(command);
        paint.picture = picture;
        paint.area = {0, 0, picture->width(), picture->height()};
        auto flush = [&] {
            if (!group.empty()) drawTriangles(group, paint);
            group.clear();
        };
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            Vec2 points[3], texels[3];
            float own[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            bool valid = true;
            for (int k = 0; k < 3; ++k) {
                unsigned short index = indices[i + k];
                if (index >= vertices.size()) {
                    valid = false;
                    break;
                }
                const MeshVertex& v = vertices[index];
                points[k] = _transform.transformPoint(Vec2(v.position.x, v.position.y));
                texels[k] = Vec2(v.texCoords.u * w, v.texCoords.v * h);
                own[0] += v.color.r / 3.0f, own[1] += v.color.g / 3.0f, own[2] += v.color.b / 3.0f;
                own[3] += v.color.a / 3.0f;
            }
            Affine map;
            if (!valid || !Affine::between(points, texels, map)) continue;
            // The average of the three vertex colours scales the command's colour: red values 255,
            // 255 and 0 average 170, and a command red of 200 becomes 200 x 170 / 255 = 133.
            Color3B colour(static_cast<uint8_t>(command.color.r * own[0] / 255.0f + 0.5f),
                           static_cast<uint8_t>(command.color.g * own[1] / 255.0f + 0.5f),
                           static_cast<uint8_t>(command.color.b * own[2] / 255.0f + 0.5f));
            float alpha = command.opacity / 255.0f * own[3] / 255.0f;
            // The group has to be drawn before paint changes, because flush fills all its
            // triangles with the paint as it stands.
            if (!group.empty() &&
                (!map.near(paint.toTexels) || colour != paint.colour || alpha != paint.alpha))
                flush();
            paint.toTexels = map;
            paint.colour = colour;
            paint.alpha = alpha;
            group.insert(group.end(), points, points + 3);
        }
        flush();
    }

    // Glyphs are drawn at the size they appear, up to 512 pixels a line (larger text is magnified).
    void drawText(const DrawCommand& command) {
        // The length of (m[0], m[1]) is taken as the pixels per node unit. A font size of 40 under
        // a scale of 20 would need 800 pixels a line, so the scale is cut to 12.8. Dividing the
        // picture's size by that same scale below gives its size in node units, and the transform
        // magnifies the rest.
        float scale = std::sqrt(_transform.m[0] * _transform.m[0] + _transform.m[1] * _transform.m[1]);
        if (!(scale > 0.0f) || !(command.fontSize > 0.0f) || command.text.empty()) return;
        scale = std::min(scale, 512.0f / command.fontSize);
        Paint paint = tint(command);
        paint.picture = _renderer.textPicture(command, command.fontSize * scale, command.outlineSize * scale);
        if (!paint.picture) return;
        float width = paint.picture->width() / scale, height = paint.picture->height() / scale;
        static const float kShare[] = {0.0f, 0.5f, 1.0f};
        // The share is how much of the free width goes to the left of the text: in a box of 200,
        // text of 120 at share 0.5 starts at 40. Text wider than the box gives a negative start,
        // so centred text sticks out evenly on both sides. The alignment's number indexes the
        // table and has to stay within 0 to 2.
        float share =
            command.sizedToText ? command.anchorPoint.x : kShare[static_cast<int>(command.alignment)];
        float left = (command.contentSize.width - width) * share;
        float bottom = command.contentSize.height - height;
        drawWhole(Rect(left, bottom, width, height), paint);
    }

    // A square of the point size around each point; without a picture, squares of the tint.
    void drawParticles(const DrawCommand& command) {
        Paint paint = tint(command);
        paint.picture = _renderer.texture(command.texture);
        paint.lasting = command.texture.source == Texture2D::Source::FILE;
        float half = command.pointSize / 2.0f;
        for (const Vec2& point : command.points) {
            Rect square(point.x - half, point.y - half, command.pointSize, command.pointSize);
            if (paint.picture) {
                drawWhole(square, paint);
            } else {
                drawQuad(square, nullptr, paint);
            }
        }
    }

    // A strip of the streak's width, fading from nothing at the oldest point to full at the head.
    void drawStreak(const DrawCommand& command) {
        size_t count = command.points.size();
        for (size_t i = 0; i + 1 < count; ++i) {
            Vec2 from = command.points[i], to = command.points[i + 1];
            // The side vector is the direction turned a quarter and half the width long, so the
            // strip reaches pointSize / 2 to both sides. Segments are drawn one by one, since each
            // has a gradient running along its own line.
            Vec2 along = (to - from).getNormalized();
            Vec2 side(-along.y * command.pointSize / 2.0f, along.x * command.pointSize / 2.0f);
            std::vector<Vec2> strip = {
                _transform.transformPoint(from - side), _transform.transformPoint(to - side),
                _transform.transformPoint(to + side), _transform.transformPoint(from + side)};
            Vec2 start = _transform.transformPoint(from), end = _transform.transformPoint(to);
            // A gradient needs two different ends that fit in 16.16. A segment that fails this is
            // left out alone; its neighbours keep their fade, which goes by the point's index and
            // not by length.
            if (!finite(start) || !finite(end) || std::fabs(start.x) > kFixedLimit ||
                std::fabs(start.y) > kFixedLimit || std::fabs(end.x) > kFixedLimit ||
                std::fabs(end.y) > kFixedLimit || start == end) {
                continue;
            }
            float alpha = command.opacity / 255.0f;
            pixman_gradient_stop_t stops[2];
            for (int k = 0; k < 2; ++k) {
                // Stops are straight colours: the fade is in their alpha.
                pixman_color_t colour = premultiplied(command.color, 1.0f);
                // With five points the second segment runs from 1/4 to 2/4 of the opacity, and the
                // next one starts at that same 2/4, so there is no step between them. count - 1 is
                // not zero here because the loop needs two points.
                colour.alpha =
                    static_cast<uint16_t>(alpha * float(i + k) / float(count - 1) * 65535.0f + 0.5f);
                stops[k] = {k == 0 ? 0 : pixman_fixed_1, colour};
            }
            pixman_point_fixed_t p1 = fixedPoint(start), p2 = fixedPoint(end);
            pixman_image_t* fill =
                _coverageOnly ? solid(Paint()) : pixman_image_create_linear_gradient(&p1, &p2, stops, 2);
            CompositeShape shape = polygons({strip});
            composite(fill, 255, shape);
        }
    }

    // A convex polygon in node space.
    void drawPolygon(const std::vector<Vec2>& points, const Paint& paint) {
        std::vector<Vec2> polygon;
        for (const Vec2& point : points) polygon.push_back(_transform.transformPoint(point));
        composite(solid(paint), 255, polygons({polygon}));
    }

    // A node-space rectangle filled with the whole of the paint's picture.
    void drawWhole(const Rect& r, Paint paint) {
        float w = float(paint.picture->width()), h = float(paint.picture->height());
        const Vec2 texels[4] = {Vec2(0.0f, h), Vec2(w, h), Vec2(0.0f, 0.0f), Vec2(w, 0.0f)};
        drawQuad(r, texels, paint, Rect(0.0f, 0.0f, w, h));
    }

    void drawQuad(const Rect& r, const Vec2* texels, Paint paint, const Rect& area = Rect()) {
        // Corners run bottom-left, bottom-right, top-left, top-right, the order callers use for
        // texels. The first three fix the texel map, and the fourth is expected to agree with it.
        const Vec2 local[4] = {Vec2(r.getMinX(), r.getMinY()), Vec2(r.getMaxX(), r.getMinY()),
                               Vec2(r.getMinX(), r.getMaxY()), Vec2(r.getMaxX(), r.getMaxY())};
        Vec2 corners[4];
        for (int k = 0; k < 4; ++k) {
            corners[k] = _transform.transformPoint(local[k]);
            if (!finite(corners[k])) return;
        }
        if (texels && paint.picture) {
            if (!Affine::between(corners, texels, paint.toTexels)) return;
            // Clamped before the conversion, as a float beyond the range of int has no defined
            // result. The box is rounded outwards so that texels partly in the area are included.
            int left = static_cast<int>(std::floor(std::clamp(area.getMinX(), -1.0f, 65536.0f)));
            int top = static_cast<int>(std::floor(std::clamp(area.getMinY(), -1.0f, 65536.0f)));
            int right = static_cast<int>(std::ceil(std::clamp(area.getMaxX(), -1.0f, 65536.0f)));
            int bottom = static_cast<int>(std::ceil(std::clamp(area.getMaxY(), -1.0f, 65536.0f)));
            paint.area = {left, top, right, bottom};
        } else {
            paint.picture = nullptr;
        }
        auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
        // Upright covers quarter turns too: the second half holds when the bottom edge runs along
        // y. Upright quads get whole pixels from drawBox, a turned picture gets its soft edge from
        // drawOpen, and the rest, turned colours and coverage, become antialiased polygons.
        // Corners go 0, 1, 3, 2 there to follow the outline; 0, 1, 2, 3 would cross over itself.
        bool upright = (same(corners[0].y, corners[1].y) && same(corners[0].x, corners[2].x)) ||
                       (same(corners[0].x, corners[1].x) && same(corners[0].y, corners[2].y));
        if (upright) return drawBox(corners, paint);
        if (paint.picture && !_coverageOnly) return drawOpen(corners, paint);
        composite(source(paint, PIXMAN_REPEAT_PAD), opacity(paint),
                  polygons({{corners[0], corners[1], corners[3], corners[2]}}));
    }

    // The pixels whose centres lie in the upright quad (left and top edges in, right and bottom out).
    void drawBox(const Vec2 corners[4], const Paint& paint) {
        // ceil(v - 0.5) is the first pixel whose centre is at or past v: 10.5 gives 10 and 10.6
        // gives 11. As the far edge is exclusive and uses the same rule, two quads meeting at 10.5
        // split there, one ending before pixel 10 and the other starting with it, without a gap or
        // a double blend.
        auto edge = [](float v) {
            return static_cast<int>(std::ceil(std::clamp(v, -2.0f, 65536.0f) - 0.5f));
        };
        CompositeShape shape;
        shape.bounds = {
            edge(std::min(corners[0].x, corners[3].x)), edge(std::min(corners[0].y, corners[3].y)),
            edge(std::max(corners[0].x, corners[3].x)), edge(std::max(corners[0].y, corners[3].y))};
        // The fill already holds the paint's opacity, so 255 is passed; passing opacity(paint)
        // would apply it twice.
        if (paint.picture && paint.picture->uniform() && !_coverageOnly) {
            return composite(uniformFill(paint), 255, shape);
        }
        composite(source(paint, PIXMAN_REPEAT_PAD), opacity(paint), shape);
    }

    // A one-colour picture in the paint's tint and opacity, as a fill: it looks the same wherever it is
    // sampled inside.
    static pixman_image_t* uniformFill(const Paint& paint) {
        uint32_t pixel = paint.picture->firstPixel();
        const float tint[3] = {paint.colour.r / 255.0f, paint.colour.g / 255.0f, paint.colour.b / 255.0f};
        // Pixels are packed as alpha, red, green, blue from the top byte down, so shift 16 reads
        // red. The stored channels are already multiplied by the picture's own alpha, so just the
        // tint and the paint's alpha are left to apply; alpha itself takes no tint.
        auto channel = [&](int shift, float share) {
            float value = (pixel >> shift & 0xff) / 255.0f * share * std::clamp(paint.alpha, 0.0f, 1.0f);
            return static_cast<uint16_t>(value * 65535.0f + 0.5f);
        };
        pixman_color_t colour = {channel(16, tint[0]), channel(8, tint[1]), channel(0, tint[2]),
                                 channel(24, 1.0f)};
        return pixman_image_create_solid_fill(&colour);
    }

    // A turned picture over its bounds: outside its texels it is transparent, which shapes its edges.
    void drawOpen(const Vec2 corners[4], const Paint& paint) {
        float x0 = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
        float x1 = std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
        float y0 = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
        float y1 = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
        auto low = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -2.0f, 65536.0f))); };
        auto high = [](float v) { return static_cast<int>(std::ceil(std::clamp(v, -2.0f, 65536.0f))); };
        CompositeShape shape;
        shape.kind = CompositeShape::Kind::OPEN;
        // The extra pixel on each side leaves room for the soft edge, where filtering mixes the
        // outermost texels with the transparency around them. The box is cut to the target here
        // because stillPicture allocates a picture of this size.
        shape.bounds = PixelBox{low(x0) - 1, low(y0) - 1, high(x1) + 1, high(y1) + 1}.intersect(
            {0, 0, _target.picture->width(), _target.picture->height()});
        if (shape.bounds.empty()) return;
        const Picture* still = paint.lasting ? stillPicture(paint, shape.bounds) : nullptr;
        if (!still) return composite(source(paint, PIXMAN_REPEAT_NONE), opacity(paint), shape);
        // The resampled copy starts at the bounds' corner, which is passed as its origin. Opacity
        // is applied at this point and is no part of the key, so a sprite that only fades keeps
        // its copy.
        _renderer._compositor.draw(_target, still->image(), opacity(paint), shape, shape.bounds.x0,
                                   shape.bounds.y0);
    }

    // The paint resampled over the bounds, when the same paint was drawn there by the last render too.
    const Picture* stillPicture(const Paint& paint, const PixelBox& bounds) {
        // The key is the raw bytes of what decides the resampled pixels, so a map that differs in
        // its last bit makes another entry. The picture takes part by address, which works only
        // for lasting pictures: a dropped one could have its address used again by another.
        std::string key(reinterpret_cast<const char*>(&paint.picture), sizeof(paint.picture));
        auto add = [&key](const auto& value) {
            key.append(reinterpret_cast<const char*>(&value), sizeof(value));
        };
        add(paint.area);
        add(paint.toTexels.m);
        add(paint.colour);
        add(bounds);
        return _renderer.stillPicture(key, [&] {
            Picture copy(bounds.x1 - bounds.x0, bounds.y1 - bounds.y0);
            pixman_image_t* from = source(paint, PIXMAN_REPEAT_NONE);
            if (from) {
                pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, copy.image(), bounds.x0, bounds.y0, 0,
                                         0, 0, 0, copy.width(), copy.height());
                pixman_image_unref(from);
            }
            return copy;
        });
    }

    // Convex polygons in target pixels as one antialiased shape (no seams where they meet), cut to the
    // target grown by a margin so far-off corners stay representable.
    CompositeShape polygons(const std::vector<std::vector<Vec2>>& list) const {
        CompositeShape shape;
        shape.kind = CompositeShape::Kind::TRIANGLES;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const std::vector<Vec2>& polygon : list) {
            bool valid = polygon.size() >= 3;
            for (const Vec2& p : polygon) valid = valid && finite(p);
            if (!valid) continue;
            std::vector<Vec2> cut =
                cutToBox(polygon, -kCutMargin, -kCutMargin, _target.picture->width() + kCutMargin,
                         _target.picture->height() + kCutMargin);
            // A fan around the first corner fills a convex polygon: four corners give triangles 0
            // 1 2 and 0 2 3. A polygon cut down to fewer than three corners adds none.
            for (size_t i = 1; i + 1 < cut.size(); ++i)
                shape.triangles.push_back({fixedPoint(cut[0]), fixedPoint(cut[i]), fixedPoint(cut[i + 1])});
            for (const Vec2& p : cut) {
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
                y1 = std::max(y1, p.y);
            }
        }
        if (!shape.triangles.empty()) {
            shape.bounds = {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                            static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
        }
        return shape;
    }

    // Triangles (three points each, target pixels) filled with the paint's picture.
    void drawTriangles(const std::vector<Vec2>& points, const Paint& paint) {
        std::vector<std::vector<Vec2>> triangles;
        for (size_t i = 0; i + 2 < points.size(); i += 3)
            triangles.push_back({points[i], points[i + 1], points[i + 2]});
        composite(source(paint, PIXMAN_REPEAT_PAD), opacity(paint), polygons(triangles));
    }

    // The share a picture is drawn with; a colour alone carries its opacity in itself.
    uint8_t opacity(const Paint& paint) const {
        return paint.picture && !_coverageOnly ? alphaByte(paint.alpha) : 255;
    }

    // Draws the source (taken over) in the shape onto the command's target.
    void composite(pixman_image_t* fill, uint8_t alpha, const CompositeShape& shape) {
        // source returns null when the picture gives no view or the map does not fit, and then
        // there is nothing to release. Otherwise the reference is given up on the way out, also
        // when the shape has no triangles, so callers must not use the fill afterwards.
        if (!fill) return;
        if (shape.kind != CompositeShape::Kind::TRIANGLES || !shape.triangles.empty())
            _renderer._compositor.draw(_target, fill, alpha, shape);
        pixman_image_unref(fill);
    }

    // The paint as a pixman source sampled at target pixels, or null; a colour alone carries its opacity.
    pixman_image_t* source(const Paint& paint, pixman_repeat_t repeat) {
        if (_coverageOnly || !paint.picture) return solid(paint);
        const Picture& shown =
            paint.colour == Color3B::WHITE ? *paint.picture : paint.picture->tinted(paint.colour);
        pixman_image_t* view = shown.view(paint.area.x0, paint.area.y0, paint.area.x1 - paint.area.x0,
                                          paint.area.y1 - paint.area.y0);
        pixman_transform_t transform;
        // An area that starts before the picture, at -1 say, is viewed from texel 0, and the
        // offset in the map has to match that.
        int left = std::max(paint.area.x0, 0), top = std::max(paint.area.y0, 0);
        if (!view || !paint.toTexels.toPixman(left, top, transform)) return nullptr;
        pixman_image_set_transform(view, &transform);
        pixman_image_set_filter(view, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(view, repeat);
        // The added reference is the one composite gives up; the view itself stays with its
        // picture.
        return pixman_image_ref(view);
    }

    pixman_image_t* solid(const Paint& paint) const {
        pixman_color_t colour = _coverageOnly ? pixman_color_t{0xffff, 0xffff, 0xffff, 0xffff}
                                              : premultiplied(paint.colour, paint.alpha);
        return pixman_image_create_solid_fill(&colour);
    }

    // Where the stencil draws (alpha above the threshold when it is below 1), or the rectangle; inverted
    // flips it. The bounds are where a clip that is not inverted can let anything through.
    const Picture& clipMask(int index, PixelBox& bounds) {
        // A mask is drawn once for a pass and found again by the clip's index. The returned
        // reference, and the pointers combinedMask puts in a target, stay good while more masks
        // are added, since std::map does not move its entries.
        auto found = _masks.find(index);
        if (found != _masks.end()) {
            bounds = found->second.second;
            return found->second.first;
        }
        const DrawClip& clip = _list.clips[static_cast<size_t>(index)];
        int width = _canvas.width(), height = _canvas.height();
        Picture mask(width, height, Picture::Kind::ALPHA);
        Rect area = _toPixels.transformRect(clip.rect);
        auto edge = [](float v) {
            return static_cast<int>(std::ceil(std::clamp(v, -2.0f, 65536.0f) - 0.5f));
        };
        bounds = {edge(area.getMinX()), edge(area.getMinY()), edge(area.getMaxX()), edge(area.getMaxY())};
        if (!clip.stencil) {
            pixman_color_t full = {0, 0, 0, 0xffff};
            PixelBox box = bounds.intersect({0, 0, width, height});
            pixman_box32_t inside = {box.x0, box.y0, box.x1, box.y1};
            if (!box.empty()) pixman_image_fill_boxes(PIXMAN_OP_SRC, mask.image(), &full, 1, &inside);
        } else {
            drawStencil(clip, mask);
            bounds = {bounds.x0 - 2, bounds.y0 - 2, bounds.x1 + 2, bounds.y1 + 2};
        }
        bool threshold = clip.stencil && clip.alphaThreshold < 1.0f;
        // A threshold of 0.5 becomes the limit 127, so alpha 128 and up opens the clip; 0 opens it
        // wherever the alpha is above zero. A plain rectangle and a stencil at threshold 1 pass -1
        // and keep their coverage.
        finish(mask, threshold ? static_cast<int>(std::max(clip.alphaThreshold, 0.0f) * 255.0f) : -1,
               clip.inverted);
        // Outside its rectangle an inverted clip is open, so its bounds have to be the whole
        // canvas, and they must be set before the entry is stored.
        if (clip.inverted) bounds = {0, 0, width, height};
        auto& entry = _masks.emplace(index, std::make_pair(std::move(mask), bounds)).first->second;
        return entry.first;
    }

    void drawStencil(const DrawClip& clip, Picture& mask) {
        // draw replaces the target and the transform, so both are saved around the stencil. The
        // stencil's commands get a target without a clip, which also means that draw does not come
        // back into this pass's clipMask while the mask is being made.
        CompositeTarget saved = _target;
        Mat4 savedTransform = _transform;
        CompositeTarget onto;
        onto.picture = &mask;
        _coverageOnly = clip.alphaThreshold >= 1.0f;
        for (const DrawCommand& command : clip.stencilCommands) draw(command, onto);
        _coverageOnly = false;
        _target = saved;
        _transform = savedTransform;
    }

    // Turns drawn coverage into the clip: alpha above the limit becomes whole (a limit below zero keeps it
    // as it is), and an inverted clip lets through what is left.
    static void finish(Picture& mask, int limit, bool inverted) {
        if (limit < 0 && !inverted) return;
        unsigned char flip = inverted ? 255 : 0;
        for (int y = 0; y < mask.height(); ++y) {
            unsigned char* row = mask.alphas(y);
            if (limit < 0) {
                for (int x = 0; x < mask.width(); ++x) row[x] ^= flip;
            } else {
                for (int x = 0; x < mask.width(); ++x) row[x] = (row[x] > limit ? 255 : 0) ^ flip;
            }
        }
    }

    // The product of the clips' masks, set on the target; false when nothing gets through.
    bool combinedMask(const std::vector<int>& clips, CompositeTarget& target) {
        // Indices outside the list are dropped; if none is left the command is drawn unclipped.
        std::vector<int> valid;
        for (int index : clips) {
            if (index >= 0 && static_cast<size_t>(index) < _list.clips.size()) valid.push_back(index);
        }
        if (valid.empty()) return true;
        PixelBox bounds;
        if (valid.size() == 1) {
            target.clip = &clipMask(valid[0], bounds);
            target.clipBounds = bounds;
            return !bounds.intersect({0, 0, _canvas.width(), _canvas.height()}).empty();
        }
        std::string key;
        for (int index : valid) key += std::to_string(index) + ",";
        auto found = _combined.find(key);
        if (found == _combined.end()) {
            int width = _canvas.width(), height = _canvas.height();
            Picture mask(width, height, Picture::Kind::ALPHA);
            PixelBox all = {0, 0, width, height};
            // The first mask is copied so that the cached one stays unchanged, and each further
            // mask is multiplied in by IN: 128 over 128 leaves about 64. clipMask sets bounds on
            // each call, so it has to run before the intersect that follows it.
            pixman_image_composite32(PIXMAN_OP_SRC, clipMask(valid[0], bounds).image(), nullptr, mask.image(),
                                     0, 0, 0, 0, 0, 0, width, height);
            all = all.intersect(bounds);
            for (size_t i = 1; i < valid.size(); ++i) {
                pixman_image_composite32(PIXMAN_OP_IN, clipMask(valid[i], bounds).image(), nullptr,
                                         mask.image(), 0, 0, 0, 0, 0, 0, width, height);
                all = all.intersect(bounds);
            }
            found = _combined.emplace(key, std::make_pair(std::move(mask), all)).first;
        }
        target.clip = &found->second.first;
        target.clipBounds = found->second.second;
        return !target.clipBounds.empty();
    }

    SoftwareRenderer& _renderer;
    const DrawList& _list;
    Picture& _canvas;
    Mat4 _toPixels;
    // The command being drawn: its target, its node-to-pixels transform, whether only its coverage counts
    // (a stencil at threshold 1).
    CompositeTarget _target;
    Mat4 _transform;
    bool _coverageOnly = false;
    // Both maps are keyed by clip indices of this list, so they must not outlive the pass.
    std::map<int, std::pair<Picture, PixelBox>> _masks;
    std::map<std::string, std::pair<Picture, PixelBox>> _combined;
};

SoftwareRenderer::SoftwareRenderer() : _defaultFont(kDefaultFont) {}

SoftwareRenderer::~SoftwareRenderer() = default;

std::vector<unsigned char> SoftwareRenderer::render(const DrawList& list) {
    Picture canvas(list.pixelsWide, list.pixelsHigh);
    renderInto(list, canvas);
    // Sweeping belongs here and not in renderInto: that one also runs in the middle of a pass to
    // draw a render texture, and a sweep there could drop pictures the outer pass still points to.
    forgetUnused();
    return canvas.toRgba8();
}

bool SoftwareRenderer::renderToPng(const DrawList& list, const std::string& path) {
    if (list.pixelsWide <= 0 || list.pixelsHigh <= 0) {
        log("SoftwareRenderer: nothing to write to %s (no frame size)", path.c_str());
        return false;
    }
    return writePng(path, list.pixelsWide, list.pixelsHigh, render(list).data());
}

void SoftwareRenderer::renderInto(const DrawList& list, Picture& canvas) {
    if (canvas.empty()) return;
    Pass(*this, list, canvas).run();
}

void SoftwareRenderer::forgetUnused() {
    auto sweep = [](auto& kept) {
        // An entry used since the last sweep loses its mark and stays; one that was not is erased.
        // erase returns the following entry, so the iterator is not advanced again. Decoded files
        // in _pictures are not swept.
        for (auto it = kept.begin(); it != kept.end();) {
            if (!it->second.used) {
                it = kept.erase(it);
                continue;
            }
            it->second.used = false;
            ++it;
        }
    };
    sweep(_texts);
    sweep(_rendered);
    sweep(_memory);
    sweep(_still);
}

const Picture* SoftwareRenderer::picture(const std::string& path) {
    auto found = _pictures.find(path);
    if (found != _pictures.end()) return found->second.get();
    std::unique_ptr<Picture> decoded;
    Image* image = Image::create();
    if (image && !path.empty() && image->initWithImageFile(path)) {
        decoded = std::make_unique<Picture>(
            Picture::fromRgba8(image->getWidth(), image->getHeight(), image->getData()));
        if (decoded->empty()) decoded.reset();
    }
    // A path that is empty or fails to decode is stored as null, so it is not tried again in later
    // frames. The raw pointer is taken before the move, which empties decoded but leaves the
    // picture where it is.
    const Picture* result = decoded.get();
    _pictures[path] = std::move(decoded);
    return result;
}

// A render texture's passes, drawn in order onto a transparent picture held bottom row first.
const Picture* SoftwareRenderer::renderedTexture(const std::shared_ptr<const RenderedContent>& content) {
    // The content's address is the key, and the entry holds a shared pointer to it, so the address
    // cannot pass to another object while the entry exists. RenderTexture::end makes a new content
    // object for a pass, so a changed picture has a new key and is drawn anew. A pass that itself
    // shows a render texture comes back here through texture.
    auto found = _rendered.find(content.get());
    if (found == _rendered.end()) {
        Picture canvas(content->pixelsWide, content->pixelsHigh);
        for (const DrawList& pass : content->passes) renderInto(pass, canvas);
        using Entry = Kept<std::pair<std::shared_ptr<const RenderedContent>, Picture>>;
        found = _rendered.emplace(content.get(), Entry{{content, canvas.flippedVertically()}}).first;
    }
    found->second.used = true;
    return found->second.value.second.empty() ? nullptr : &found->second.value.second;
}

const Picture* SoftwareRenderer::memoryTexture(const std::shared_ptr<const ImagePixels>& pixels) {
    // Cached like rendered content: the entry shares ownership of the pixels, which keeps their
    // address from being reused as a key.
    auto found = _memory.find(pixels.get());
    if (found == _memory.end()) {
        Picture decoded = Picture::fromRgba8(pixels->width, pixels->height, pixels->rgba.data());
        using Entry = Kept<std::pair<std::shared_ptr<const ImagePixels>, Picture>>;
        found = _memory.emplace(pixels.get(), Entry{{pixels, std::move(decoded)}}).first;
    }
    found->second.used = true;
    return found->second.value.second.empty() ? nullptr : &found->second.value.second;
}

const Picture* SoftwareRenderer::texture(const DrawTexture& source) {
    switch (source.source) {
        case Texture2D::Source::FILE:
            return picture(source.name);
        case Texture2D::Source::MEMORY:
            return source.pixels ? memoryTexture(source.pixels) : nullptr;
        case Texture2D::Source::RENDER_TEXTURE:
            return source.rendered ? renderedTexture(source.rendered) : nullptr;
        case Texture2D::Source::NONE:
            break;
    }
    return nullptr;
}

const Picture* SoftwareRenderer::textPicture(const DrawCommand& command, float pixelSize,
                                             float outlinePixels) {
    std::string font = fontPath(command.font);
    auto colour = [](const Color4B& c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
               std::to_string(c.a);
    };
    // The key lists what goes into the glyph picture; the command's colour and opacity are left
    // out because they are applied as a tint when it is drawn. The text comes last, so a bar
    // inside it cannot be mistaken for a separator.
    std::string key = font + "|" + std::to_string(pixelSize) + "|" + std::to_string(outlinePixels) + "|" +
                      colour(command.textColor) + "|" + colour(command.outlineColor) + "|" +
                      std::to_string(static_cast<int>(command.alignment)) + "|" + command.text;
    auto found = _texts.find(key);
    if (found == _texts.end()) {
        auto drawn = std::make_unique<Picture>(0, 0);
        if (!_text.render(command.text, font, pixelSize, outlinePixels, command.textColor,
                          command.outlineColor, command.alignment, *drawn) ||
            drawn->empty()) {
            // A text that could not be drawn is remembered as null, so the attempt is not repeated
            // while the entry lasts.
            drawn.reset();
        }
        found = _texts.emplace(key, Kept<std::unique_ptr<Picture>>{std::move(drawn)}).first;
    }
    found->second.used = true;
    return found->second.value.get();
}

const Picture* SoftwareRenderer::stillPicture(const std::string& key,
                                              const std::function<Picture()>& resample) {
    auto found = _still.find(key);
    if (found == _still.end()) {
        // A first meeting just leaves an empty entry and returns null, so the caller draws the
        // sprite directly. The resampling is paid for when the same key comes up again, which a
        // sprite that keeps moving does not cause.
        _still.emplace(key, Kept<std::unique_ptr<Picture>>{nullptr});
        return nullptr;
    }
    found->second.used = true;
    if (!found->second.value) found->second.value = std::make_unique<Picture>(resample());
    return found->second.value.get();
}

std::string SoftwareRenderer::fontPath(const std::string& font) const {
    if (font.empty()) return _defaultFont;
    std::string found = FileUtils::getInstance()->fullPathForFilename(font);
    return found.empty() ? _defaultFont : found;
}

}  // namespace engine

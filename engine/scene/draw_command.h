#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/mat4.h"
#include "engine/scene/sprite_mesh.h"
#include "engine/scene/texture_2d.h"

namespace engine {

class Node;
struct RenderedContent;

enum class DrawCommandKind { SPRITE, MESH, COLOR_RECT, TEXT, PARTICLES, STREAK, SHAPE };

enum class TextAlignment { LEFT, CENTER, RIGHT };

// Where a command's picture comes from; a render texture's picture travels with it as the passes drawn into
// it.
struct DrawTexture {
    Texture2D::Source source = Texture2D::Source::NONE;
    std::string name;  // file path, memory key or render-texture name
    int pixelsWide = 0;
    int pixelsHigh = 0;
    std::shared_ptr<const RenderedContent> rendered;
    std::shared_ptr<const ImagePixels> pixels;  // a memory texture's pixels

    static DrawTexture of(const Texture2D* texture);
};

// One thing drawn, in draw order. Geometry is in the node's own space (the content rectangle runs from (0, 0)
// to the content size); transform maps it into the target (design points for a frame, pixels for a render
// texture, origin bottom-left).
struct DrawCommand {
    DrawCommandKind kind = DrawCommandKind::SPRITE;
    const Node* node = nullptr;  // identity only: never dereferenced by the engine after the pass
    Mat4 transform;
    Size contentSize;
    Vec2 anchorPoint;
    Color3B color = Color3B::WHITE;  // displayed colour
    uint8_t opacity = 255;           // displayed opacity

    // sprites and meshes (also the picture of particles and streaks)
    DrawTexture texture;
    Rect textureRect;  // pixels of the texture, origin top-left
    Rect quadRect;     // where that rectangle lands in the node's space (a trimmed frame sits off-centre)
    bool textureRotated = false;
    bool flippedX = false;
    bool flippedY = false;
    SpriteMesh mesh;  // MESH only

    // text
    std::string text;
    std::string font;
    float fontSize = 0.0f;
    Color4B textColor = Color4B::WHITE;
    Color4B outlineColor;
    int outlineSize = 0;
    TextAlignment alignment = TextAlignment::LEFT;
    // The content size was measured from the text (TextMetrics): real glyphs, wider or narrower, keep the
    // node's anchor point in place. Otherwise the content is a text area the lines align in.
    bool sizedToText = false;

    // particles (one point per live particle), streaks (the trail, oldest first) and shapes (a polygon)
    std::vector<Vec2> points;
    float pointSize = 0.0f;  // particle size or streak width

    // Indices into DrawList::clips of the clips around this command, outermost first.
    std::vector<int> clips;

    // The content rectangle's bounds in the target, axis-aligned.
    Rect getBounds() const;
};

// A clip around commands: either a stencil (what its commands draw, with alpha above the threshold when the
// threshold is below 1, lets content through; inverted: everything else does) or a plain rectangle.
struct DrawClip {
    const Node* clipper = nullptr;  // the clipping node, identity only
    const Node* stencil = nullptr;  // identity only; null for a rectangle clip
    bool inverted = false;
    float alphaThreshold = 1.0f;
    Rect rect;  // in target space: the stencil's drawn bounds, or the clip rectangle
    std::vector<DrawCommand> stencilCommands;
};

// One pass onto a target: a frame or a render-texture pass.
struct DrawList {
    Size size;  // the target in the commands' units
    int pixelsWide = 0;
    int pixelsHigh = 0;
    bool cleared = false;  // the target was cleared to clearColor before the pass
    Color4F clearColor;
    std::vector<DrawCommand> commands;
    std::vector<DrawClip> clips;
};

// What a render texture holds: the passes drawn into it since it was last cleared, oldest first.
struct RenderedContent {
    int pixelsWide = 0;
    int pixelsHigh = 0;
    std::vector<DrawList> passes;
};

}  // namespace engine

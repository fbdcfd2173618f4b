#pragma once

#include <memory>

#include "engine/scene/draw_command.h"
#include "engine/scene/node.h"

namespace engine {

class DrawRecorder;
class Sprite;
class Texture2D;

// A texture drawn by visiting nodes: between begin and end, node->visit() draws that subtree into it, the top
// node placed by its own node-to-parent transform (its parent ignored) mapped into the texture's pixels.
// Each pass records its draw list; the texture carries the passes since the last clear, so a renderer can
// rasterise them and sprites of the texture show the result. As on a GPU, the texture's rows run bottom-up:
// a sprite of it shows the picture upside down unless flipped (the node's own sprite is flipped).
class RenderTexture : public Node {
public:
    static RenderTexture* create(int pixelsWide, int pixelsHigh);
    RenderTexture();
    ~RenderTexture() override;
    bool init(int pixelsWide, int pixelsHigh);
    std::string getDescription() const override { return "RenderTexture"; }

    // Recorded: the mapping below does not depend on it.
    void setKeepMatrix(bool keep) { _keepMatrix = keep; }
    bool isKeepMatrix() const { return _keepMatrix; }
    // Window points to texture pixels: a point p lands at (p - rtBegin - fullRect.origin) x
    // (fullViewport.size / fullRect.size) + fullViewport.origin. Without it, points scale by the content
    // scale factor.
    void setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();

    Sprite* getSprite() const { return _sprite; }
    Texture2D* getTexture() const { return _texture; }
    // The last finished pass (empty before the first).
    const DrawList& getLastDrawList() const { return _lastPass; }

private:
    void startPass(bool clear, const Color4F& colour);
    Mat4 pointsToPixels() const;

    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;  // a child
    bool _keepMatrix = false;
    bool _hasViewport = false;
    Vec2 _rtBegin;
    Rect _fullRect;
    Rect _fullViewport;
    std::unique_ptr<DrawRecorder> _recorder;
    DrawList _lastPass;
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/scene/draw_command.h"

namespace engine {

class Node;

// Collects the draw list of one pass while nodes visit: the current render target. Recorders nest (a
// render-texture pass begun while a frame records); the innermost one is current. Each keeps the transform
// stack of the walk and the clip stack around the commands it receives.
class DrawRecorder {
public:
    // A target of `size` in the commands' units and the given pixels; `base` maps the space of the first
    // visited node's parent into the target.
    DrawRecorder(const Size& size, int pixelsWide, int pixelsHigh, const Mat4& base = Mat4::IDENTITY);
    ~DrawRecorder();
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;

    // The innermost recorder that has begun and not ended; null when nothing records (visit then does
    // nothing).
    static DrawRecorder* current();

    void begin();
    void beginWithClear(const Color4F& colour);
    // Stops recording and hands over the list.
    DrawList end();

    void pushTransform(const Mat4& local);
    void popTransform();
    const Mat4& getTransform() const { return _transforms.back(); }

    // A command of the kind for the node at the current transform, with its size, anchor and displayed
    // colour.
    DrawCommand makeCommand(DrawCommandKind kind, const Node& node) const;
    // Appends the command with the current clip stack (or to the stencil being recorded).
    void emit(DrawCommand command);

    // Between these, commands form the stencil; endStencil pushes the clip they make.
    void beginStencil();
    void endStencil(const Node* clipper, const Node* stencil, bool inverted, float alphaThreshold);
    // A rectangle in the current node's space, clipping until popClip.
    void pushRectClip(const Node* clipper, const Rect& localRect);
    void popClip();

private:
    void pushClip(DrawClip clip);

    DrawList _list;
    bool _recording = false;
    std::vector<Mat4> _transforms;
    std::vector<int> _clipStack;
    std::vector<std::vector<DrawCommand>> _stencils;  // stencils being recorded, innermost last
};

}  // namespace engine

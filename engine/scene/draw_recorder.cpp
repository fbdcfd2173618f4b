/*
 * Turns a walk over nodes into a DrawList. Between begin and end the recorder sits on a shared
 * stack whose top is what current returns. Visiting nodes push their transforms and emit commands,
 * which go to the list with the clips then open, or to the innermost stencil. Ending a stencil
 * turns its commands into a clip.
 */
#include "engine/scene/draw_recorder.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

std::vector<DrawRecorder*>& activeRecorders() {
    static std::vector<DrawRecorder*> recorders;
    return recorders;
}

}  // namespace

DrawRecorder::DrawRecorder(const Size& size, int pixelsWide, int pixelsHigh, const Mat4& base) {
    _list.size = size;
    _list.pixelsWide = pixelsWide;
    _list.pixelsHigh = pixelsHigh;
    // The base stays at the bottom of the stack; popTransform refuses to remove it, so
    // getTransform can read back() at any time.
    _transforms.push_back(base);
}

DrawRecorder::~DrawRecorder() {
    if (_recording) end();
}

DrawRecorder* DrawRecorder::current() {
    auto& recorders = activeRecorders();
    return recorders.empty() ? nullptr : recorders.back();
}

void DrawRecorder::begin() {
    if (_recording) return;
    _recording = true;
    activeRecorders().push_back(this);
}

void DrawRecorder::beginWithClear(const Color4F& colour) {
    _list.cleared = true;
    _list.clearColor = colour;
    begin();
}

DrawList DrawRecorder::end() {
    if (_recording) {
        auto& recorders = activeRecorders();
        // Erased by value, not popped, so recorders may end in a different order than they began.
        recorders.erase(std::remove(recorders.begin(), recorders.end(), this), recorders.end());
        _recording = false;
    }
    return std::move(_list);
}

void DrawRecorder::pushTransform(const Mat4& local) {
    _transforms.push_back(_transforms.back() * local);
}

void DrawRecorder::popTransform() {
    if (_transforms.size() > 1) _transforms.pop_back();
}

DrawCommand DrawRecorder::makeCommand(DrawCommandKind kind, const Node& node) const {
    DrawCommand command;
    command.kind = kind;
    command.node = &node;
    command.transform = getTransform();
    command.contentSize = node.getContentSize();
    command.anchorPoint = node.getAnchorPoint();
    command.color = node.getDisplayedColor();
    command.opacity = node.getDisplayedOpacity();
    return command;
}

void DrawRecorder::emit(DrawCommand command) {
    if (!_stencils.empty()) {
        _stencils.back().push_back(std::move(command));
        return;
    }
    // A copy of the indices, so later pushes and pops leave this command's clips as they were.
    command.clips = _clipStack;
    _list.commands.push_back(std::move(command));
}

void DrawRecorder::beginStencil() {
    _stencils.emplace_back();
}

void DrawRecorder::endStencil(const Node* clipper, const Node* stencil, bool inverted, float alphaThreshold) {
    if (_stencils.empty()) return;
    DrawClip clip;
    clip.clipper = clipper;
    clip.stencil = stencil;
    clip.inverted = inverted;
    clip.alphaThreshold = alphaThreshold;
    clip.stencilCommands = std::move(_stencils.back());
    _stencils.pop_back();
    // The first bounds replace the default rectangle instead of joining it. Bounds (10, 10, 20,
    // 20) and (40, 10, 10, 10) give (10, 10, 40, 20).
    for (size_t i = 0; i < clip.stencilCommands.size(); ++i) {
        Rect bounds = clip.stencilCommands[i].getBounds();
        clip.rect = i == 0 ? bounds : clip.rect.unionWithRect(bounds);
    }
    pushClip(std::move(clip));
}

void DrawRecorder::pushRectClip(const Node* clipper, const Rect& localRect) {
    // Borrows a command so that getBounds can map the rectangle; the translation moves its corner
    // onto localRect's origin.
    DrawCommand area;
    area.transform = getTransform();
    area.contentSize = localRect.size;
    area.transform.translate(localRect.origin.x, localRect.origin.y, 0.0f);
    DrawClip clip;
    clip.clipper = clipper;
    clip.rect = area.getBounds();
    pushClip(std::move(clip));
}

// Clips met inside a stencil being recorded do not apply to the stencil.
void DrawRecorder::pushClip(DrawClip clip) {
    _list.clips.push_back(std::move(clip));
    _clipStack.push_back(static_cast<int>(_list.clips.size()) - 1);
}

// Closes the clip for later commands only; its entry stays in _list.clips, where earlier commands
// refer to it by index.
void DrawRecorder::popClip() {
    if (!_clipStack.empty()) _clipStack.pop_back();
}

}  // namespace engine

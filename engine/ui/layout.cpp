/*
 * Records a panel's background and wraps its content in a clip when clipping is on. The colour
 * goes out before the picture, so the picture lies over it. Content is handled apart from the
 * background, in visitContent.
 */
#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/scene/draw_recorder.h"

namespace engine::ui {

Layout* Layout::create() {
    return engine::create<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

std::string Layout::getDescription() const {
    return "Layout";
}

void Layout::setBackGroundImage(const std::string& path) {
    _backGroundImage.load(path);
}

void Layout::setBackGroundColor(const Color3B& color) {
    _backGroundColor = color;
    _hasBackGroundColor = true;
}

Rect Layout::getClippingRect() const {
    const Size& size = getContentSize();
    Vec2 corners[] = {convertToWorldSpace(Vec2(0.0f, 0.0f)), convertToWorldSpace(Vec2(size.width, 0.0f)),
                      convertToWorldSpace(Vec2(0.0f, size.height)),
                      convertToWorldSpace(Vec2(size.width, size.height))};
    // The first corner seeds both extremes, so the box is right for negative coordinates too. A
    // 100 by 50 panel turned by 90 degrees gives a box 50 wide and 100 high.
    Vec2 low = corners[0];
    Vec2 high = corners[0];
    for (const Vec2& corner : corners) {
        low = Vec2(std::min(low.x, corner.x), std::min(low.y, corner.y));
        high = Vec2(std::max(high.x, corner.x), std::max(high.y, corner.y));
    }
    return Rect(low, Size(high.x - low.x, high.y - low.y));
}

void Layout::draw(DrawRecorder& recorder) {
    if (_hasBackGroundColor) {
        DrawCommand command = recorder.makeCommand(DrawCommandKind::COLOR_RECT, *this);
        command.color = _backGroundColor;
        // Scales the opacity already in the command: 128 with a background opacity of 128 gives
        // 16384 / 255 = 64. uint8_t is promoted to int, so the product does not wrap before the
        // division.
        command.opacity = static_cast<uint8_t>(command.opacity * _backGroundColorOpacity / 255);
        recorder.emit(std::move(command));
    }
    emitPicture(recorder, _backGroundImage, getContentRect());
}

void Layout::visitContent(DrawRecorder& recorder) {
    if (!_clippingEnabled) {
        Widget::visitContent(recorder);
        return;
    }
    recorder.pushRectClip(this, getContentRect());
    Widget::visitContent(recorder);
    recorder.popClip();
}

Widget* Layout::createCloneInstance() const {
    return Layout::create();
}

void Layout::copySpecialProperties(const Widget* model) {
    auto* layout = static_cast<const Layout*>(model);
    // Copied field by field, since setBackGroundColor would switch the colour on even when the
    // model has none.
    _backGroundImage = layout->_backGroundImage;
    _backGroundColor = layout->_backGroundColor;
    _hasBackGroundColor = layout->_hasBackGroundColor;
    _backGroundColorOpacity = layout->_backGroundColorOpacity;
    // Goes through the virtual setter, so a subclass that overrides it is told of the change.
    setClippingEnabled(layout->_clippingEnabled);
}

}  // namespace engine::ui

/*
 * Measures a label's content size through TextMetrics in init and again when the text, font size
 * or outline size changes. Drawing copies the stored fields into one TEXT command, marked as sized
 * to its text, and leaves the glyphs to whoever reads the draw list.
 */
#include "engine/scene/label.h"

#include "engine/scene/draw_recorder.h"
#include "engine/scene/text_metrics.h"

namespace engine {

Label* Label::create() {
    return engine::create<Label>();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    auto* label = new (std::nothrow) Label();
    if (label && label->initWithTTF(text, fontFile, fontSize))
        return static_cast<Label*>(label->autorelease());
    // Reached on failed allocation or failed init; deleting null does nothing.
    delete label;
    return nullptr;
}

bool Label::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    updateContentSize();
    return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    // The fields must be set before init, which measures them.
    _text = text;
    _fontName = fontFile;
    _fontSize = fontSize;
    return init();
}

void Label::setString(const std::string& text) {
    _text = text;
    updateContentSize();
}

void Label::setFontName(const std::string& font) {
    _fontName = font;
}

void Label::setFontSize(float size) {
    _fontSize = size;
    updateContentSize();
}

void Label::enableOutline(const Color4B& color, int size) {
    _outlineColor = color;
    _outlineSize = size;
    updateContentSize();
}

void Label::disableEffect() {
    // Size zero is what turns the outline off; the colour is kept.
    _outlineSize = 0;
    updateContentSize();
}

void Label::draw(DrawRecorder& recorder) {
    if (_text.empty()) return;
    // Indexed by HAlignment's value, so the entries must keep that enum's order.
    static const TextAlignment kAlignments[] = {TextAlignment::LEFT, TextAlignment::CENTER,
                                                TextAlignment::RIGHT};
    DrawCommand command = recorder.makeCommand(DrawCommandKind::TEXT, *this);
    command.text = _text;
    command.font = _fontName;
    command.fontSize = _fontSize;
    command.textColor = _textColor;
    command.outlineColor = _outlineColor;
    command.outlineSize = _outlineSize;
    command.alignment = kAlignments[static_cast<int>(_hAlignment)];
    command.sizedToText = true;
    recorder.emit(std::move(command));
}

void Label::updateContentSize() {
    setContentSize(TextMetrics::measure(_text, _fontName, _fontSize, _outlineSize));
}

}  // namespace engine

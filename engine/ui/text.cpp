/*
 * Keeps a text with its font, colours, outline and alignment, measures it and emits it as a single
 * draw command. Setters that call updateContentSize store their value first, because
 * getAdaptedSize measures from the fields. Drawing reads the same fields, so text, font size and
 * outline agree between the measured size and the emitted command.
 */
#include "engine/ui/text.h"

#include "engine/scene/draw_recorder.h"
#include "engine/scene/text_metrics.h"

namespace engine::ui {

Text* Text::create() {
    return engine::create<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return engine::create<Text>(text, fontName, fontSize);
}

bool Text::init() {
    return init("", "", 20.0f);
}

bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    _text = text;
    _fontName = fontName;
    _fontSize = fontSize;
    // Must follow the assignments above, since the measure is taken from those fields.
    updateContentSize();
    return true;
}

std::string Text::getDescription() const {
    return "Text";
}

void Text::setString(const std::string& text) {
    _text = text;
    updateContentSize();
}

void Text::setFontName(const std::string& fontName) {
    _fontName = fontName;
}

void Text::setFontSize(float size) {
    _fontSize = size;
    updateContentSize();
}

void Text::enableOutline(const Color4B& color, int size) {
    _outlineColor = color;
    // Zero and negative sizes both mean no outline, so the stored size is never below 0.
    _outlineSize = size > 0 ? size : 0;
    updateContentSize();
}

void Text::disableEffect() {
    // Passes the current colour back in, so getOutlineColor still returns it after the outline is
    // gone.
    enableOutline(_outlineColor, 0);
}

void Text::setAutoSize(bool autoSize) {
    _autoSize = autoSize;
    updateContentSize();
}

bool Text::getAdaptedSize(Size* size) const {
    // Returning false leaves the size argument untouched, which is how a fixed text area opts out
    // of being measured.
    if (!_autoSize) return false;
    *size = TextMetrics::measure(_text, _fontName, _fontSize, static_cast<float>(_outlineSize));
    return true;
}

void Text::draw(DrawRecorder& recorder) {
    if (_text.empty()) return;
    // Indexed by the numeric value of the label alignment, so the order here must match the order
    // of the Label::HAlignment enumerators.
    static const TextAlignment ALIGNMENTS[] = {TextAlignment::LEFT, TextAlignment::CENTER,
                                               TextAlignment::RIGHT};
    DrawCommand command = makeTextCommand(recorder, _text, _fontName, _fontSize, getContentRect());
    command.textColor = _textColor;
    command.outlineColor = _outlineColor;
    command.outlineSize = _outlineSize;
    command.alignment = ALIGNMENTS[static_cast<int>(_horizontalAlignment)];
    // Tells the recorder's consumer whether the content rectangle came from the text's measure or
    // is a fixed area.
    command.sizedToText = _autoSize;
    recorder.emit(std::move(command));
}

Widget* Text::createCloneInstance() const {
    return Text::create();
}

// Writes the fields directly instead of using the setters, so no measuring happens between the
// individual copies.
void Text::copySpecialProperties(const Widget* model) {
    auto* text = static_cast<const Text*>(model);
    _text = text->_text;
    _fontName = text->_fontName;
    _fontSize = text->_fontSize;
    _textColor = text->_textColor;
    _outlineColor = text->_outlineColor;
    _outlineSize = text->_outlineSize;
    _horizontalAlignment = text->_horizontalAlignment;
    _autoSize = text->_autoSize;
}

}  // namespace engine::ui

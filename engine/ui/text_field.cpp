/*
 * Holds an entered text, limits its length in code points and draws the text, its masked form or
 * the placeholder. Every new text passes through setString, which applies the limit, and
 * setMaxLength sends the current text through it again. Masking happens only in draw, so getString
 * returns the real text even for a password.
 */
#include "engine/ui/text_field.h"

#include "engine/base/string_utils.h"
#include "engine/scene/draw_recorder.h"

namespace engine::ui {

namespace {

// The first count code points of UTF-8 text.
std::string firstCodePoints(const std::string& text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a code point.
        bool startsCodePoint = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        // Cuts just before code point number count, so no character is split. For "aéb" and a
        // count of 2, the "b" at byte 3 stops the loop and the three bytes of "aé" remain.
        if (startsCodePoint && seen++ == count) return text.substr(0, i);
    }
    return text;
}

}  // namespace

TextField* TextField::create() {
    return engine::create<TextField>();
}

TextField* TextField::create(const std::string& placeHolder, const std::string& fontName, float fontSize) {
    return engine::create<TextField>(placeHolder, fontName, fontSize);
}

bool TextField::init() {
    return init("", "", 20.0f);
}

bool TextField::init(const std::string& placeHolder, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    _placeHolder = placeHolder;
    _fontName = fontName;
    _fontSize = fontSize;
    setTouchEnabled(true);
    return true;
}

std::string TextField::getDescription() const {
    return "TextField";
}

void TextField::setString(const std::string& text) {
    _text = _maxLength > 0 ? firstCodePoints(text, static_cast<size_t>(_maxLength)) : text;
}

void TextField::setMaxLength(int length) {
    _maxLength = length > 0 ? length : 0;
    // Cuts the stored text for good: raising the limit later does not bring the lost characters
    // back. Passing the field to its own setter works because the result is built as a separate
    // string before it is assigned.
    setString(_text);
}

void TextField::draw(DrawRecorder& recorder) {
    // An empty field shows its placeholder; a password shows one star per code point.
    std::string shown = _text.empty() ? _placeHolder : _text;
    // The placeholder is left readable even in password mode.
    if (!_text.empty() && _passwordEnabled) shown = std::string(StringUtils::utf8Length(_text), '*');
    if (shown.empty()) return;
    DrawCommand command = makeTextCommand(recorder, shown, _fontName, _fontSize, getContentRect());
    command.textColor = _textColor;
    recorder.emit(std::move(command));
}

Widget* TextField::createCloneInstance() const {
    return TextField::create();
}

void TextField::copySpecialProperties(const Widget* model) {
    auto* field = static_cast<const TextField*>(model);
    // Copied without setString, as the model's text already fits the limit copied with it.
    _text = field->_text;
    _placeHolder = field->_placeHolder;
    _fontName = field->_fontName;
    _fontSize = field->_fontSize;
    _textColor = field->_textColor;
    _maxLength = field->_maxLength;
    _passwordEnabled = field->_passwordEnabled;
}

}  // namespace engine::ui

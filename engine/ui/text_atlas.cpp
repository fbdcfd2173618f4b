/*
 * Lays out text as a row of equal cells and emits it with the character map file in the place of a
 * font name. Text and cell size together determine the widget's size, so setProperty and setString
 * both end in a size update.
 */
#include "engine/ui/text_atlas.h"

#include "engine/base/string_utils.h"
#include "engine/scene/draw_recorder.h"

namespace engine::ui {

TextAtlas* TextAtlas::create() {
    return engine::create<TextAtlas>();
}

bool TextAtlas::init() {
    if (!Widget::init()) return false;
    updateContentSize();
    return true;
}

std::string TextAtlas::getDescription() const {
    return "TextAtlas";
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    _charMapFile = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startCharMap = startCharMap;
    // Comes last because it triggers the measuring, which needs the new cell width and height.
    setString(text);
}

void TextAtlas::setString(const std::string& text) {
    _text = text;
    updateContentSize();
}

bool TextAtlas::getAdaptedSize(Size* size) const {
    // Counts code points, not bytes, so a multi-byte character takes one cell. Four characters in
    // cells of 10 by 16 give 40 by 16, while empty text gives 0 by 0.
    float cells = static_cast<float>(StringUtils::utf8Length(_text));
    *size =
        Size(cells * static_cast<float>(_itemWidth), _text.empty() ? 0.0f : static_cast<float>(_itemHeight));
    return true;
}

void TextAtlas::draw(DrawRecorder& recorder) {
    if (_text.empty()) return;
    // The cell height serves as the font size of the command.
    recorder.emit(
        makeTextCommand(recorder, _text, _charMapFile, static_cast<float>(_itemHeight), getContentRect()));
}

Widget* TextAtlas::createCloneInstance() const {
    return TextAtlas::create();
}

void TextAtlas::copySpecialProperties(const Widget* model) {
    auto* atlas = static_cast<const TextAtlas*>(model);
    _charMapFile = atlas->_charMapFile;
    _itemWidth = atlas->_itemWidth;
    _itemHeight = atlas->_itemHeight;
    _startCharMap = atlas->_startCharMap;
    _text = atlas->_text;
}

}  // namespace engine::ui

/*
 * Shows text in a bitmap font whose line height is taken from the font's description file.
 * setFntFile reads that height once and stores it, and both measuring and drawing then use the
 * stored value, so changing the text does not read the file again.
 */
#include "engine/ui/text_bm_font.h"

#include <cstdlib>

#include "engine/platform/file_utils.h"
#include "engine/scene/draw_recorder.h"
#include "engine/scene/text_metrics.h"

namespace engine::ui {

namespace {

// The "lineHeight" of the description's "common" line, or 0 when there is none.
float readLineHeight(const std::string& fntFile) {
    std::string description = FileUtils::getInstance()->getStringFromFile(fntFile);
    size_t common = description.find("common ");
    if (common == std::string::npos) return 0.0f;
    size_t end = description.find('\n', common);
    // The key counts only if it stands on the "common" line. Without a later line break, end is
    // npos and a key found anywhere after "common " is accepted.
    size_t key = description.find("lineHeight=", common);
    if (key == std::string::npos || key > end) return 0.0f;
    // 11 is the length of "lineHeight=". For "common lineHeight=32 base=26" strtof starts at "32"
    // and stops at the space; text that is no number gives 0.
    return std::strtof(description.c_str() + key + 11, nullptr);
}

}  // namespace

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    return engine::create<TextBMFont>(text, fntFile);
}

bool TextBMFont::init() {
    return init("", "");
}

bool TextBMFont::init(const std::string& text, const std::string& fntFile) {
    if (!Widget::init()) return false;
    _text = text;
    // The text is stored before this call, which also measures it.
    setFntFile(fntFile);
    return true;
}

std::string TextBMFont::getDescription() const {
    return "TextBMFont";
}

void TextBMFont::setString(const std::string& text) {
    _text = text;
    updateContentSize();
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    _fntFile = fntFile;
    float lineHeight = fntFile.empty() ? 0.0f : readLineHeight(fntFile);
    // A missing, zero or negative height falls back to the default, so the stored height is always
    // positive.
    _lineHeight = lineHeight > 0.0f ? lineHeight : DEFAULT_LINE_HEIGHT;
    updateContentSize();
}

bool TextBMFont::getAdaptedSize(Size* size) const {
    *size = TextMetrics::measure(_text, _fntFile, _lineHeight, 0.0f);
    return true;
}

void TextBMFont::draw(DrawRecorder& recorder) {
    if (!_text.empty())
        recorder.emit(makeTextCommand(recorder, _text, _fntFile, _lineHeight, getContentRect()));
}

Widget* TextBMFont::createCloneInstance() const {
    return TextBMFont::create();
}

void TextBMFont::copySpecialProperties(const Widget* model) {
    auto* font = static_cast<const TextBMFont*>(model);
    _text = font->_text;
    _fntFile = font->_fntFile;
    // Copying the height along with the file name spares the clone from reading the description
    // again.
    _lineHeight = font->_lineHeight;
}

}  // namespace engine::ui

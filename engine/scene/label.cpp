#include "engine/scene/label.h"

#include "engine/scene/text_metrics.h"

namespace engine {

Label* Label::create() {
    return engine::create<Label>();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    auto* label = new (std::nothrow) Label();
    if (label && label->initWithTTF(text, fontFile, fontSize))
        return static_cast<Label*>(label->autorelease());
    delete label;
    return nullptr;
}

bool Label::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    updateContentSize();
    return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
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
    _outlineSize = 0;
    updateContentSize();
}

void Label::updateContentSize() {
    setContentSize(TextMetrics::measure(_text, _fontName, _fontSize, _outlineSize));
}

}  // namespace engine

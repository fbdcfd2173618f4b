#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/scene/label.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// A line (or lines) of text in one font, size and colour, with an optional outline. With auto-size on (the
// default) its size is the text's measure and follows every change of text, font size and outline; off, the
// size set is kept as a text area.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);
    std::string getDescription() const override;
    void draw(DrawRecorder& recorder) override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // "" is the default font; names are kept exactly as given, whether or not such a font exists.
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void enableOutline(const Color4B& color, int size);
    // Removes the outline.
    void disableEffect();
    const Color4B& getOutlineColor() const { return _outlineColor; }
    int getOutlineSize() const { return _outlineSize; }
    void setTextHorizontalAlignment(Label::HAlignment alignment) { _horizontalAlignment = alignment; }
    Label::HAlignment getTextHorizontalAlignment() const { return _horizontalAlignment; }
    void setAutoSize(bool autoSize);
    bool isAutoSize() const { return _autoSize; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    bool getAdaptedSize(Size* size) const override;

private:
    std::string _text;
    std::string _fontName;
    float _fontSize = 20.0f;
    Color4B _textColor = Color4B::WHITE;
    Color4B _outlineColor = Color4B::BLACK;
    int _outlineSize = 0;
    Label::HAlignment _horizontalAlignment = Label::HAlignment::LEFT;
    bool _autoSize = true;
};

}  // namespace engine::ui

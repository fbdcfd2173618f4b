/*
 * Holds a text node whose content size is measured from its text. The setters for text, font size
 * and outline measure again at once, while colour and alignment are just stored. Drawing then
 * passes the text, font, colours, outline and horizontal alignment to the recorder.
 */
#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/scene/node.h"

namespace engine {

// A line (or lines) of text in a font; its content size follows the text metrics of TextMetrics. Fonts are
// never opened headless, so any font name is accepted and kept as given.
class Label : public Node {
public:
    // The order matters: draw uses the value as an index into its table of TextAlignment.
    enum class HAlignment { LEFT, CENTER, RIGHT };
    enum class VAlignment { TOP, CENTER, BOTTOM };

    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    std::string getDescription() const override { return "Label"; }

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return _text; }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    // The colour is no input to the measurement, so the content size stands.
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void enableOutline(const Color4B& color, int size);
    void disableEffect();
    const Color4B& getOutlineColor() const { return _outlineColor; }
    int getOutlineSize() const { return _outlineSize; }
    void setHorizontalAlignment(HAlignment alignment) { _hAlignment = alignment; }
    HAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(VAlignment alignment) { _vAlignment = alignment; }
    VAlignment getVerticalAlignment() const { return _vAlignment; }

    void draw(DrawRecorder& recorder) override;

private:
    // Overwrites the content size, so one set from outside lasts until the next measurement.
    void updateContentSize();

    std::string _text;
    std::string _fontName;
    float _fontSize = 12.0f;
    Color4B _textColor = Color4B(255, 255, 255, 255);
    Color4B _outlineColor = Color4B(0, 0, 0, 0);
    // Zero means no outline; disableEffect returns to it.
    int _outlineSize = 0;
    HAlignment _hAlignment = HAlignment::LEFT;
    VAlignment _vAlignment = VAlignment::TOP;
};

}  // namespace engine

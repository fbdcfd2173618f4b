#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// An editable text box. There is no input method here: code (and tests) set the text with setString, which
// keeps at most the maximum length in code points when one is set. Touch-enabled from creation; it keeps the
// size it is given.
class TextField : public Widget {
public:
    static TextField* create();
    static TextField* create(const std::string& placeHolder, const std::string& fontName, float fontSize);
    bool init() override;
    bool init(const std::string& placeHolder, const std::string& fontName, float fontSize);
    std::string getDescription() const override;
    void draw(DrawRecorder& recorder) override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setPlaceHolder(const std::string& placeHolder) { _placeHolder = placeHolder; }
    const std::string& getPlaceHolder() const { return _placeHolder; }
    void setFontName(const std::string& fontName) { _fontName = fontName; }
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size) { _fontSize = size; }
    float getFontSize() const { return _fontSize; }
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    // 0 means no limit; a shorter limit cuts the current text.
    void setMaxLength(int length);
    int getMaxLength() const { return _maxLength; }
    void setPasswordEnabled(bool enabled) { _passwordEnabled = enabled; }
    bool isPasswordEnabled() const { return _passwordEnabled; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    std::string _text;
    std::string _placeHolder;
    std::string _fontName;
    float _fontSize = 20.0f;
    Color4B _textColor = Color4B::WHITE;
    int _maxLength = 0;
    bool _passwordEnabled = false;
};

}  // namespace engine::ui

#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace engine::ui {

// Text in a bitmap font (an ".fnt" description). Its size is the text's measure at the font's line height,
// read from the description when it loads, else DEFAULT_LINE_HEIGHT.
class TextBMFont : public Widget {
public:
    static constexpr float DEFAULT_LINE_HEIGHT = 20.0f;

    static TextBMFont* create(const std::string& text = "", const std::string& fntFile = "");
    bool init() override;
    bool init(const std::string& text, const std::string& fntFile);
    std::string getDescription() const override;
    void draw(DrawRecorder& recorder) override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return _fntFile; }
    float getLineHeight() const { return _lineHeight; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    bool getAdaptedSize(Size* size) const override;

private:
    std::string _text;
    std::string _fntFile;
    float _lineHeight = DEFAULT_LINE_HEIGHT;
};

}  // namespace engine::ui

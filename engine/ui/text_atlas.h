#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace engine::ui {

// Text drawn from a character map picture: fixed-size cells, one per character from the start character on.
// Its size is one cell per code point of the text.
class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    bool init() override;
    std::string getDescription() const override;
    void draw(DrawRecorder& recorder) override;

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    const std::string& getCharMapFile() const { return _charMapFile; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    const std::string& getStartCharMap() const { return _startCharMap; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    bool getAdaptedSize(Size* size) const override;

private:
    std::string _text;
    std::string _charMapFile;
    int _itemWidth = 0;
    int _itemHeight = 0;
    std::string _startCharMap;
};

}  // namespace engine::ui

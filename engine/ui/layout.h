#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/ui/texture_slot.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// A panel: holds children, may show a background picture or colour, may block touches when touch-enabled,
// and may clip its children to its rectangle (recorded, and honoured by the hit tests of widgets inside it).
// Anchor (0, 0), not touch-enabled by default.
class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;
    std::string getDescription() const override;
    void draw(DrawRecorder& recorder) override;

    void setBackGroundImage(const std::string& path);
    const TextureSlot& getBackGroundImage() const { return _backGroundImage; }
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return _backGroundColor; }
    bool hasBackGroundColor() const { return _hasBackGroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { _backGroundColorOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _backGroundColorOpacity; }

    virtual void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    // The clipped area in world space (the content rectangle's bounding box).
    Rect getClippingRect() const;

protected:
    // Clipping layouts record their rectangle as a clip around their content.
    void visitContent(DrawRecorder& recorder) override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    TextureSlot _backGroundImage;
    Color3B _backGroundColor = Color3B::WHITE;
    bool _hasBackGroundColor = false;
    uint8_t _backGroundColorOpacity = 255;
    bool _clippingEnabled = false;
};

}  // namespace engine::ui

#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/ui/texture_slot.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// A pressable widget with a picture per state (normal, pressed, disabled) and an optional title.
// Touch-enabled from creation. Without scale-9 its size follows the normal picture once that picture loads.
class Button : public Widget {
public:
    static Button* create(const std::string& normal = "", const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);
    std::string getDescription() const override;
    void draw(DrawRecorder& recorder) override;

    void loadTextureNormal(const std::string& path);
    void loadTexturePressed(const std::string& path);
    void loadTextureDisabled(const std::string& path);
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    const TextureSlot& getNormalTexture() const { return _normal; }
    const TextureSlot& getPressedTexture() const { return _pressed; }
    const TextureSlot& getDisabledTexture() const { return _disabled; }
    // The picture of the current state: disabled when not bright, pressed while highlighted, else normal; a
    // state without a picture shows the normal one.
    const TextureSlot& getShownTexture() const;

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }

    void setTitleText(const std::string& text) { _titleText = text; }
    const std::string& getTitleText() const { return _titleText; }
    void setTitleFontName(const std::string& font) { _titleFontName = font; }
    const std::string& getTitleFontName() const { return _titleFontName; }
    void setTitleFontSize(float size) { _titleFontSize = size; }
    float getTitleFontSize() const { return _titleFontSize; }
    void setTitleColor(const Color3B& color) { _titleColor = color; }
    const Color3B& getTitleColor() const { return _titleColor; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    bool getAdaptedSize(Size* size) const override;

private:
    TextureSlot _normal;
    TextureSlot _pressed;
    TextureSlot _disabled;
    bool _scale9 = false;
    std::string _titleText;
    std::string _titleFontName;
    float _titleFontSize = 20.0f;
    Color3B _titleColor = Color3B::WHITE;
};

}  // namespace engine::ui

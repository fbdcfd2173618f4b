#pragma once

#include <string>

#include "engine/ui/texture_slot.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// A box that a tap selects and unselects, with a background picture per state and a cross shown when
// selected. Touch-enabled from creation; its size follows the background picture once that loads.
class CheckBox : public Widget {
public:
    static CheckBox* create();
    bool init() override;
    std::string getDescription() const override;
    void draw(DrawRecorder& recorder) override;

    void loadTextureBackGround(const std::string& path);
    void loadTextureBackGroundSelected(const std::string& path) { _backGroundSelected.load(path); }
    void loadTextureBackGroundDisabled(const std::string& path) { _backGroundDisabled.load(path); }
    void loadTextureFrontCross(const std::string& path) { _frontCross.load(path); }
    const TextureSlot& getBackGroundTexture() const { return _backGround; }
    const TextureSlot& getBackGroundSelectedTexture() const { return _backGroundSelected; }
    const TextureSlot& getBackGroundDisabledTexture() const { return _backGroundDisabled; }
    const TextureSlot& getFrontCrossTexture() const { return _frontCross; }

    void setSelected(bool selected) { _selected = selected; }
    bool isSelected() const { return _selected; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    bool getAdaptedSize(Size* size) const override;
    void onReleasedInside() override { _selected = !_selected; }

private:
    TextureSlot _backGround;
    TextureSlot _backGroundSelected;
    TextureSlot _backGroundDisabled;
    TextureSlot _frontCross;
    bool _selected = false;
};

}  // namespace engine::ui

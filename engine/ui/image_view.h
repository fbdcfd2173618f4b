#pragma once

#include <string>

#include "engine/ui/texture_slot.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// A picture. Its size is the picture's unless scale-9 is on (then setContentSize applies) or the picture did
// not load.
class ImageView : public Widget {
public:
    static ImageView* create(const std::string& path = "");
    bool init() override;
    bool init(const std::string& path);
    std::string getDescription() const override;
    void draw(DrawRecorder& recorder) override;

    void loadTexture(const std::string& path);
    const TextureSlot& getTexture() const { return _texture; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    bool getAdaptedSize(Size* size) const override;

private:
    TextureSlot _texture;
    bool _scale9 = false;
};

}  // namespace engine::ui

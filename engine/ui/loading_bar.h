#pragma once

#include <string>

#include "engine/ui/texture_slot.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// A bar filled to a percentage from its left or right end. Its size follows its picture once that loads.
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create(const std::string& path = "", float percent = 0.0f);
    bool init() override;
    bool init(const std::string& path, float percent);
    std::string getDescription() const override;
    void draw(DrawRecorder& recorder) override;

    void loadTexture(const std::string& path);
    const TextureSlot& getTexture() const { return _texture; }
    // Clamped to 0..100; NaN gives 0.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    bool getAdaptedSize(Size* size) const override;

private:
    TextureSlot _texture;
    float _percent = 0.0f;
    Direction _direction = Direction::LEFT;
};

}  // namespace engine::ui

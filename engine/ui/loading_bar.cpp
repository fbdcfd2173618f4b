/*
 * Draws the filled part of one picture, cropped to the percentage rather than squeezed. Loading a
 * picture triggers a size update, for which getAdaptedSize supplies the picture's size; percentage
 * and direction are only read at the next draw.
 */
#include "engine/ui/loading_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/draw_recorder.h"

namespace engine::ui {

LoadingBar* LoadingBar::create(const std::string& path, float percent) {
    return engine::create<LoadingBar>(path, percent);
}

bool LoadingBar::init() {
    return init("", 0.0f);
}

bool LoadingBar::init(const std::string& path, float percent) {
    if (!Widget::init()) return false;
    loadTexture(path);
    setPercent(percent);
    return true;
}

std::string LoadingBar::getDescription() const {
    return "LoadingBar";
}

void LoadingBar::loadTexture(const std::string& path) {
    _texture.load(path);
    updateContentSize();
}

void LoadingBar::setPercent(float percent) {
    // NaN is tested first because std::clamp would pass it through.
    _percent = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

bool LoadingBar::getAdaptedSize(Size* size) const {
    if (!_texture.isLoaded()) return false;
    *size = _texture.getSize();
    return true;
}

void LoadingBar::draw(DrawRecorder& recorder) {
    float filled = _percent / 100.0f;
    if (filled <= 0.0f) return;
    const Size& size = getContentSize();
    // The same fractions cut both the bar and the picture. At 25 percent from the right, start is
    // 0.75, so a bar 200 wide draws its last 50 units with the last quarter of the picture.
    float start = _direction == Direction::LEFT ? 0.0f : 1.0f - filled;
    emitPicture(recorder, _texture, Rect(start * size.width, 0.0f, filled * size.width, size.height),
                Rect(start, 0.0f, filled, 1.0f));
}

Widget* LoadingBar::createCloneInstance() const {
    return LoadingBar::create();
}

void LoadingBar::copySpecialProperties(const Widget* model) {
    auto* bar = static_cast<const LoadingBar*>(model);
    _texture = bar->_texture;
    // Already clamped when the model stored it, so it is copied directly.
    _percent = bar->_percent;
    _direction = bar->_direction;
}

}  // namespace engine::ui

#include "engine/ui/loading_bar.h"

#include <algorithm>
#include <cmath>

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
    _percent = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

bool LoadingBar::getAdaptedSize(Size* size) const {
    if (!_texture.isLoaded()) return false;
    *size = _texture.getSize();
    return true;
}

Widget* LoadingBar::createCloneInstance() const {
    return LoadingBar::create();
}

void LoadingBar::copySpecialProperties(const Widget* model) {
    auto* bar = static_cast<const LoadingBar*>(model);
    _texture = bar->_texture;
    _percent = bar->_percent;
    _direction = bar->_direction;
}

}  // namespace engine::ui

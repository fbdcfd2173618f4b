/*
 * Works out the centred rectangle that the frame fills in a window, and maps window points back
 * through it. toFrame uses the area left by the latest fit, so a resize has to reach fit first.
 */
#include "letterbox.h"

#include <algorithm>
#include <cmath>

Letterbox::Letterbox(int frameWidth, int frameHeight) : _frameWidth(frameWidth), _frameHeight(frameHeight) {
    fit(frameWidth, frameHeight);
}

void Letterbox::fit(int windowWidth, int windowHeight) {
    // The smaller ratio wins so that both sides fit: a 320x480 frame in a 1000x480 window gets
    // scale 1 and sits at x 340, y 0.
    double scale = std::min(static_cast<double>(windowWidth) / _frameWidth,
                            static_cast<double>(windowHeight) / _frameHeight);
    // At least one pixel, since toFrame divides by these sizes.
    _area.width = std::max(1, static_cast<int>(std::lround(_frameWidth * scale)));
    _area.height = std::max(1, static_cast<int>(std::lround(_frameHeight * scale)));
    _area.x = (windowWidth - _area.width) / 2;
    _area.y = (windowHeight - _area.height) / 2;
}

void Letterbox::toFrame(float windowX, float windowY, float& frameX, float& frameY) const {
    frameX = (windowX - static_cast<float>(_area.x)) * static_cast<float>(_frameWidth) /
             static_cast<float>(_area.width);
    frameY = (windowY - static_cast<float>(_area.y)) * static_cast<float>(_frameHeight) /
             static_cast<float>(_area.height);
}

Letterbox::Area Letterbox::initialWindow(int frameWidth, int frameHeight, int desktopWidth,
                                         int desktopHeight) {
    Area window{0, 0, frameWidth, frameHeight};
    if (desktopWidth <= 0 || desktopHeight <= 0) return window;
    // The 1.0 keeps a large desktop from enlarging the window, and rounding down below keeps it
    // within the desktop.
    double scale = std::min({1.0, static_cast<double>(desktopWidth) / frameWidth,
                             static_cast<double>(desktopHeight) / frameHeight});
    window.width = std::max(1, static_cast<int>(std::floor(frameWidth * scale)));
    window.height = std::max(1, static_cast<int>(std::floor(frameHeight * scale)));
    return window;
}

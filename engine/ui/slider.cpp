/*
 * Turns a press position or a direct call into a whole percent and draws the bar, its filled part
 * and the ball from it. A press runs through onPressedAt into simulateDragToPercent, which stores
 * the value with setPercent and tells the listener only on a change. Both the press and the
 * drawing scale by the current content width.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/draw_recorder.h"

namespace engine::ui {

Slider* Slider::create() {
    return engine::create<Slider>();
}

bool Slider::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

std::string Slider::getDescription() const {
    return "Slider";
}

void Slider::loadBarTexture(const std::string& path) {
    _bar.load(path);
    updateContentSize();
}

void Slider::setPercent(int percent) {
    _percent = std::clamp(percent, 0, 100);
}

void Slider::simulateDragToPercent(int percent) {
    int old = _percent;
    setPercent(percent);
    if (_percent == old) return;
    // The listener may replace itself or release the slider while it runs, so a copy is called and
    // the slider is retained until it returns.
    EventCallback callback = _eventCallback;
    if (!callback) return;
    retain();
    callback(this, EventType::ON_PERCENTAGE_CHANGED);
    release();
}

void Slider::onPressedAt(const Vec2& world) {
    float width = getContentSize().width;
    // A slider without width yields 0 instead of dividing by zero. At width 200, x = 50 gives 25
    // percent and x = 230 is clamped to 100.
    float fraction = width > 0.0f ? convertToNodeSpace(world).x / width : 0.0f;
    simulateDragToPercent(static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 100.0f)));
}

bool Slider::getAdaptedSize(Size* size) const {
    if (!_bar.isLoaded()) return false;
    *size = _bar.getSize();
    return true;
}

void Slider::draw(DrawRecorder& recorder) {
    const Size& size = getContentSize();
    float filled = static_cast<float>(_percent) / 100.0f;
    emitPicture(recorder, _bar, getContentRect());
    if (filled > 0.0f) {
        // At 40 percent of a 200 wide slider the target is 80 wide and the second rectangle 0.4
        // wide, so both shrink together.
        emitPicture(recorder, _progressBar, Rect(0.0f, 0.0f, filled * size.width, size.height),
                    Rect(0.0f, 0.0f, filled, 1.0f));
    }
    const TextureSlot* ball = &_ballNormal;
    // The normal ball stays in use while the picture for the current state is not loaded.
    if (!isBright() && _ballDisabled.isLoaded()) ball = &_ballDisabled;
    if (isBright() && isHighlighted() && _ballPressed.isLoaded()) ball = &_ballPressed;
    Size ballSize = ball->getSize();
    // The ball is centred on the end of the fill, so at 0 and 100 percent half of it lies outside
    // the content rectangle.
    emitPicture(recorder, *ball,
                Rect(filled * size.width - ballSize.width * 0.5f, (size.height - ballSize.height) * 0.5f,
                     ballSize.width, ballSize.height));
}

Widget* Slider::createCloneInstance() const {
    return Slider::create();
}

// The listener is not copied, so a clone reports to nobody until it gets its own.
void Slider::copySpecialProperties(const Widget* model) {
    auto* slider = static_cast<const Slider*>(model);
    _bar = slider->_bar;
    _progressBar = slider->_progressBar;
    _ballNormal = slider->_ballNormal;
    _ballPressed = slider->_ballPressed;
    _ballDisabled = slider->_ballDisabled;
    _percent = slider->_percent;
}

}  // namespace engine::ui

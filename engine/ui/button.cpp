/*
 * Holds a picture for each of the normal, pressed and disabled states and draws the fitting one
 * with an optional title over it. The choice is made in getShownTexture at every draw, so a change
 * of state needs no reloading. Only the normal picture bears on the button's size. For a clone,
 * createCloneInstance makes an empty button and copySpecialProperties fills it from the model.
 */
#include "engine/ui/button.h"

#include "engine/scene/draw_recorder.h"
#include "engine/scene/text_metrics.h"

namespace engine::ui {

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    return engine::create<Button>(normal, pressed, disabled);
}

bool Button::init() {
    return init("", "", "");
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    if (!Widget::init()) return false;
    loadTextures(normal, pressed, disabled);
    setTouchEnabled(true);
    return true;
}

std::string Button::getDescription() const {
    return "Button";
}

void Button::loadTextureNormal(const std::string& path) {
    _normal.load(path);
    // getAdaptedSize reads the normal picture, so a new one can change the size; the other two
    // loaders need no such update.
    updateContentSize();
}

void Button::loadTexturePressed(const std::string& path) {
    _pressed.load(path);
}

void Button::loadTextureDisabled(const std::string& path) {
    _disabled.load(path);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

const TextureSlot& Button::getShownTexture() const {
    // Disabled is tested before highlighted and so wins when both apply. A state without a path of
    // its own shows the normal picture.
    if (!isBright()) return _disabled.getPath().empty() ? _normal : _disabled;
    if (isHighlighted()) return _pressed.getPath().empty() ? _normal : _pressed;
    return _normal;
}

void Button::setScale9Enabled(bool enabled) {
    _scale9 = enabled;
    updateContentSize();
}

bool Button::getAdaptedSize(Size* size) const {
    // On false, *size is left untouched, so the caller must check the result before using it.
    if (_scale9 || !_normal.isLoaded()) return false;
    *size = _normal.getSize();
    return true;
}

void Button::draw(DrawRecorder& recorder) {
    emitPicture(recorder, getShownTexture(), getContentRect());
    if (_titleText.empty()) return;
    // The title sits at the middle of the button.
    Size title = TextMetrics::measure(_titleText, _titleFontName, _titleFontSize);
    const Size& size = getContentSize();
    // A 120 by 30 title on a 200 by 80 button starts at (40, 25). A title wider than the button
    // gets a negative offset and sticks out equally on both sides.
    Rect area((size.width - title.width) * 0.5f, (size.height - title.height) * 0.5f, title.width,
              title.height);
    DrawCommand command = makeTextCommand(recorder, _titleText, _titleFontName, _titleFontSize, area);
    command.textColor = Color4B(_titleColor);
    command.alignment = TextAlignment::CENTER;
    recorder.emit(std::move(command));
}

Widget* Button::createCloneInstance() const {
    return Button::create();
}

void Button::copySpecialProperties(const Widget* model) {
    // The cast is unchecked, so the model must really be a Button.
    auto* button = static_cast<const Button*>(model);
    _normal = button->_normal;
    _pressed = button->_pressed;
    _disabled = button->_disabled;
    _scale9 = button->_scale9;
    _titleText = button->_titleText;
    _titleFontName = button->_titleFontName;
    _titleFontSize = button->_titleFontSize;
    _titleColor = button->_titleColor;
}

}  // namespace engine::ui

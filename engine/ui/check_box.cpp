/*
 * Draws a tappable box from up to four pictures and keeps whether it is selected. The background
 * picture alone feeds the size, through updateContentSize and getAdaptedSize; the other pictures
 * are emitted for the same content rectangle.
 */
#include "engine/ui/check_box.h"

#include "engine/scene/draw_recorder.h"

namespace engine::ui {

CheckBox* CheckBox::create() {
    return engine::create<CheckBox>();
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

std::string CheckBox::getDescription() const {
    return "CheckBox";
}

void CheckBox::loadTextureBackGround(const std::string& path) {
    _backGround.load(path);
    updateContentSize();
}

void CheckBox::draw(DrawRecorder& recorder) {
    // Without a loaded disabled picture, a box that is not bright keeps its usual background.
    bool disabledLook = !isBright() && _backGroundDisabled.isLoaded();
    emitPicture(recorder, disabledLook ? _backGroundDisabled : _backGround, getContentRect());
    if (!_selected) return;
    // Order matters: both go over the background, the cross last so that it ends up on top.
    emitPicture(recorder, _backGroundSelected, getContentRect());
    emitPicture(recorder, _frontCross, getContentRect());
}

bool CheckBox::getAdaptedSize(Size* size) const {
    if (!_backGround.isLoaded()) return false;
    *size = _backGround.getSize();
    return true;
}

Widget* CheckBox::createCloneInstance() const {
    return CheckBox::create();
}

void CheckBox::copySpecialProperties(const Widget* model) {
    auto* box = static_cast<const CheckBox*>(model);
    _backGround = box->_backGround;
    _backGroundSelected = box->_backGroundSelected;
    _backGroundDisabled = box->_backGroundDisabled;
    _frontCross = box->_frontCross;
    _selected = box->_selected;
}

}  // namespace engine::ui

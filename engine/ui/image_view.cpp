/*
 * Shows one picture, whose size becomes the view's size while scale-9 is off. Both loadTexture and
 * setScale9Enabled end in updateContentSize, because each can change what getAdaptedSize answers.
 */
#include "engine/ui/image_view.h"

#include "engine/scene/draw_recorder.h"

namespace engine::ui {

ImageView* ImageView::create(const std::string& path) {
    return engine::create<ImageView>(path);
}

bool ImageView::init() {
    return init("");
}

bool ImageView::init(const std::string& path) {
    if (!Widget::init()) return false;
    loadTexture(path);
    return true;
}

std::string ImageView::getDescription() const {
    return "ImageView";
}

void ImageView::loadTexture(const std::string& path) {
    _texture.load(path);
    updateContentSize();
}

void ImageView::setScale9Enabled(bool enabled) {
    _scale9 = enabled;
    updateContentSize();
}

bool ImageView::getAdaptedSize(Size* size) const {
    // False leaves size untouched: with scale-9 on, or no picture loaded, the picture has no say
    // in it.
    if (_scale9 || !_texture.isLoaded()) return false;
    *size = _texture.getSize();
    return true;
}

void ImageView::draw(DrawRecorder& recorder) {
    emitPicture(recorder, _texture, getContentRect());
}

Widget* ImageView::createCloneInstance() const {
    return ImageView::create();
}

void ImageView::copySpecialProperties(const Widget* model) {
    // The cast is unchecked, so the model must be an ImageView.
    auto* image = static_cast<const ImageView*>(model);
    _texture = image->_texture;
    _scale9 = image->_scale9;
}

}  // namespace engine::ui

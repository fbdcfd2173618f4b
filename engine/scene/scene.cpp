/*
 * Sets up a scene with its default camera, and the layers placed in the tree, taking default sizes
 * from the window size that EngineServices holds when init runs. The LayerColor init forms all end
 * in the one taking a width and height, which stores everything through the node's own colour,
 * opacity and content size. Drawing therefore only hands the node itself to the recorder as a
 * coloured rectangle.
 */
#include "engine/scene/scene.h"

#include "engine/base/engine_services.h"
#include "engine/scene/camera.h"
#include "engine/scene/draw_recorder.h"
#include "engine/scene/layer.h"

namespace engine {

Camera* Camera::create() {
    return engine::create<Camera>();
}

Scene* Scene::create() {
    return engine::create<Scene>();
}

Scene::Scene() = default;

Scene::~Scene() {
    // Balances the retain in init; the pointer is still null when init never got a camera.
    if (_defaultCamera) _defaultCamera->release();
}

bool Scene::init() {
    _defaultCamera = Camera::create();
    if (!_defaultCamera) return false;
    // The scene holds its own reference, so the pointer from getDefaultCamera stays valid as long
    // as the scene lives.
    _defaultCamera->retain();
    setContentSize(EngineServices::getInstance()->winSize);
    return true;
}

Layer* Layer::create() {
    return engine::create<Layer>();
}

bool Layer::init() {
    setContentSize(EngineServices::getInstance()->winSize);
    return true;
}

LayerColor* LayerColor::create() {
    return engine::create<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color)) return static_cast<LayerColor*>(layer->autorelease());
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height))
        return static_cast<LayerColor*>(layer->autorelease());
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size size = EngineServices::getInstance()->winSize;
    return initWithColor(color, size.width, size.height);
}

void LayerColor::draw(DrawRecorder& recorder) {
    recorder.emit(recorder.makeCommand(DrawCommandKind::COLOR_RECT, *this));
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Alpha goes to the opacity, not the colour: Color4B(255, 0, 0, 128) sets colour (255, 0, 0)
    // and opacity 128.
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

}  // namespace engine

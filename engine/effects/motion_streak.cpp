/*
 * Lays a trail of points behind a moving node and records it for drawing. update ages the points,
 * drops the expired ones and appends the head; draw converts what is left into the node's own
 * space. _points stays ordered from oldest to newest.
 */
#include "engine/effects/motion_streak.h"

#include <algorithm>

#include "engine/base/engine_services.h"
#include "engine/base/log.h"
#include "engine/scene/draw_recorder.h"
#include "engine/scene/texture_2d.h"
#include "engine/scene/texture_cache.h"

namespace engine {

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& texturePath) {
    return engine::create<MotionStreak>(fade, minSeg, stroke, color, texturePath);
}

bool MotionStreak::init(float fade, float minSeg, float stroke, const Color3B& color,
                        const std::string& texturePath) {
    if (!Node::init()) return false;
    _texture = EngineServices::getInstance()->textureCache->addImage(texturePath);
    if (!_texture) {
        log("motion streak: texture %s cannot be loaded", texturePath.c_str());
        return false;
    }
    _texture->retain();
    _fade = fade;
    _minSeg = minSeg;
    _stroke = stroke;
    setColor(color);
    return true;
}

MotionStreak::~MotionStreak() {
    if (_texture) _texture->release();
}

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::update(float dt) {
    // New points start at age 0 and all age by the same amount, so the oldest is at the front and
    // expiry need only look there.
    for (Point& point : _points) point.age += std::max(0.0f, dt);
    while (!_points.empty() && _points.front().age > _fade) _points.pop_front();
    const Vec2& head = getPosition();
    // With minSeg 3, a head at x = 0, 2, 4 lays points at 0 and 4. A resting head gets a new point
    // once the trail has emptied.
    if (_points.empty() || _points.back().position.distance(head) >= _minSeg) _points.push_back({head, 0});
}

void MotionStreak::draw(DrawRecorder& recorder) {
    DrawCommand command = recorder.makeCommand(DrawCommandKind::STREAK, *this);
    command.texture = DrawTexture::of(_texture);
    command.pointSize = _stroke;
    // The inverse follows the node's current transform, so it is taken on each draw: with the node
    // at (10, 0), unrotated and unscaled, a point laid at (4, 0) becomes (-6, 0).
    Mat4 parentToNode = getNodeToParentTransform().getInversed();
    for (const Point& point : _points) command.points.push_back(parentToNode.transformPoint(point.position));
    recorder.emit(std::move(command));
}

}  // namespace engine

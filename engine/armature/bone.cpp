/*
 * Turns a bone's set-up data into displays and an armature-space transform. setTween marks the
 * armature dirty, getArmatureTransform asks it to refresh before reading, and updateTransform does
 * the composing. That last step reads the parent's stored transform directly, so parents have to
 * be updated before their children. The bone retains its displays whether shown or not, and the
 * shown one is also its child.
 */
#include "engine/armature/bone.h"

#include <cmath>

#include "engine/armature/armature.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"

namespace engine {

namespace {

constexpr float kDegreesPerRadian = 57.29577951f;

}  // namespace

// With both skews at a quarter turn and unit scales, the x axis becomes (0, -1) and the y axis (1,
// 0), a clockwise rotation when y points up. Unequal skews shear instead.
BoneTransform BoneTransform::fromPose(float x, float y, float skewX, float skewY, float scaleX,
                                      float scaleY) {
    BoneTransform t;
    t.a = scaleX * std::cos(skewY);
    t.b = -scaleX * std::sin(skewY);
    t.c = scaleY * std::sin(skewX);
    t.d = scaleY * std::cos(skewX);
    t.tx = x;
    t.ty = y;
    return t;
}

BoneTransform BoneTransform::operator*(const BoneTransform& local) const {
    BoneTransform t;
    t.a = a * local.a + c * local.b;
    t.b = b * local.a + d * local.b;
    t.c = a * local.c + c * local.d;
    t.d = b * local.c + d * local.d;
    // The local offset goes through this map's axes before this offset is added: with a = 2, c = 0
    // and tx = 10, a local tx of 3 lands at 16.
    t.tx = a * local.tx + c * local.ty + tx;
    t.ty = b * local.tx + d * local.ty + ty;
    return t;
}

Bone* Bone::create(BoneData* data, Armature* armature) {
    return engine::create<Bone>(data, armature);
}

bool Bone::init(BoneData* data, Armature* armature) {
    if (!Node::init() || !data) return false;
    _armature = armature;
    _data = data;
    _data->retain();
    setName(data->name);
    for (const DisplayData& display : data->displays) {
        Node* node = createDisplay(display);
        if (node) node->retain();
        // A display that could not be made still takes its slot as null, so indices keep matching
        // the data.
        _displays.push_back(node);
    }
    showDisplay(data->displayIndex);
    return true;
}

Bone::~Bone() {
    for (Node* display : _displays)
        if (display) display->release();
    _data->release();
}

Node* Bone::createDisplay(const DisplayData& display) const {
    Sprite* sprite = display.type == DisplayData::Type::FRAME
                         ? Sprite::createWithSpriteFrameName(display.name)
                         : Sprite::create(display.name);
    if (!sprite) log("bone %s: display %s cannot be shown", _data->name.c_str(), display.name.c_str());
    return sprite;
}

BoneData* Bone::makeOwnBoneData() {
    if (_ownsData) return _data;
    BoneData* copy = _data->clone();
    copy->retain();
    // From here on, a pointer taken earlier from getBoneData no longer leads to the data this bone
    // reads.
    _data->release();
    _data = copy;
    _ownsData = true;
    return _data;
}

void Bone::setTransformDirty() {
    if (_armature) _armature->setBonesDirty();
}

Vec2 Bone::getArmaturePosition() const {
    const BoneTransform& transform = getArmatureTransform();
    return Vec2(transform.tx, transform.ty);
}

const BoneTransform& Bone::getArmatureTransform() const {
    if (_armature) _armature->refreshBoneTransforms();
    return _transform;
}

Node* Bone::getDisplay(int index) const {
    if (index < 0 || index >= getDisplayCount()) return nullptr;
    return _displays[index];
}

void Bone::setDisplay(int index, Node* node) {
    if (index < 0) return;
    if (index >= getDisplayCount()) _displays.resize(index + 1, nullptr);
    Node* old = _displays[index];
    if (old == node) return;
    // The new node is retained before it is added and the old one released last, so neither relies
    // on the scene tree to stay alive during the swap.
    if (node) node->retain();
    bool shown = index == _displayIndex;
    if (shown && old) removeChild(old, true);
    _displays[index] = node;
    if (shown && node) addChild(node);
    if (old) old->release();
}

void Bone::showDisplay(int index) {
    if (index < -1 || index >= getDisplayCount() || index == _displayIndex) return;
    // For index -1 getDisplay returns null, so going from or to "none" needs no special case.
    if (Node* current = getDisplay(_displayIndex)) removeChild(current, false);
    _displayIndex = index;
    if (Node* next = getDisplay(_displayIndex)) addChild(next);
}

void Bone::setTween(const FrameData& tween) {
    _tween = tween;
    setTransformDirty();
}

void Bone::updateTransform() {
    BoneTransform local = BoneTransform::fromPose(
        _data->x + _tween.x, _data->y + _tween.y, _data->skewX + _tween.skewX, _data->skewY + _tween.skewY,
        _data->scaleX * _tween.scaleX, _data->scaleY * _tween.scaleY);
    _transform = _parentBone ? _parentBone->_transform * local : local;
    // The node carries the same map, split into position, axis lengths and axis angles.
    setPosition(Vec2(_transform.tx, _transform.ty));
    // hypot drops the sign, so a mirrored axis comes back as a half turn: a = -1, b = 0 gives
    // scale 1 and an angle of 180 degrees in size.
    setScaleX(std::hypot(_transform.a, _transform.b));
    setScaleY(std::hypot(_transform.c, _transform.d));
    setRotationSkewX(std::atan2(_transform.c, _transform.d) * kDegreesPerRadian);
    setRotationSkewY(std::atan2(-_transform.b, _transform.a) * kDegreesPerRadian);
}

}  // namespace engine

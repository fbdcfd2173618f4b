/*
 * Creates the data objects for bones, armatures and movements and finds them by name. Bones are
 * searched in list order, while movements sit in a map with a separate list of names.
 */
#include "engine/armature/armature_data.h"

namespace engine {

BoneData* BoneData::create() {
    return engine::create<BoneData>();
}

BoneData* BoneData::clone() const {
    BoneData* copy = create();
    if (!copy) return nullptr;
    copy->name = name;
    copy->parentName = parentName;
    copy->x = x;
    copy->y = y;
    copy->skewX = skewX;
    copy->skewY = skewY;
    copy->scaleX = scaleX;
    copy->scaleY = scaleY;
    copy->zOrder = zOrder;
    // Every field is copied by value, displays included, so changing the copy leaves the shared
    // original untouched.
    copy->displays = displays;
    copy->displayIndex = displayIndex;
    return copy;
}

ArmatureData* ArmatureData::create() {
    return engine::create<ArmatureData>();
}

BoneData* ArmatureData::getBoneData(const std::string& boneName) const {
    for (BoneData* bone : bones)
        if (bone->name == boneName) return bone;
    return nullptr;
}

MovementData* MovementData::create() {
    return engine::create<MovementData>();
}

AnimationData* AnimationData::create() {
    return engine::create<AnimationData>();
}

MovementData* AnimationData::getMovement(const std::string& movementName) const {
    return _movements.at(movementName);
}

void AnimationData::addMovement(MovementData* movement) {
    // The name is the key and must be set before adding. Testing before the insert keeps a name
    // from being listed twice.
    if (!_movements.contains(movement->name)) _movementNames.push_back(movement->name);
    _movements.insert(movement->name, movement);
}

}  // namespace engine

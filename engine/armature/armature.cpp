/*
 * Builds a tree of bones from registered data and drives its animation frame by frame. Each update
 * lets the animation pose the bones first and then recomputes their transforms if something marked
 * them dirty.
 */
#include "engine/armature/armature.h"

#include "engine/armature/armature_data_manager.h"

namespace engine {

Armature* Armature::create(const std::string& name) {
    return engine::create<Armature>(name);
}

bool Armature::init(const std::string& name) {
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    ArmatureData* data = manager->getArmatureData(name);
    AnimationData* animation = manager->getAnimationData(name);
    // Checked before anything is retained, so after a failure here the destructor finds null
    // pointers and releases nothing.
    if (!Node::init() || !data || !animation) return false;
    _data = data;
    _data->retain();
    setContentSize(data->size);
    for (BoneData* boneData : data->bones) {
        Bone* bone = Bone::create(boneData, this);
        if (!bone) return false;
        // Works because parents come first in the data: the parent is already in _bones. Bones
        // stay direct children of the armature, so zOrder sorts them across the whole skeleton.
        if (!boneData->parentName.empty()) bone->setParentBone(getBone(boneData->parentName));
        _bones.pushBack(bone);
        addChild(bone, boneData->zOrder);
    }
    _animation = ArmatureAnimation::create(this, animation);
    if (!_animation) return false;
    _animation->retain();
    refreshBoneTransforms();
    return true;
}

Armature::~Armature() {
    if (_animation) _animation->release();
    if (_data) _data->release();
}

Bone* Armature::getBone(const std::string& boneName) const {
    for (Bone* bone : _bones)
        if (bone->getName() == boneName) return bone;
    return nullptr;
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::update(float dt) {
    retain();  // a callback may remove this armature and drop its last owner
    _animation->update(dt);
    refreshBoneTransforms();
    // Must stay last, since it may destroy this object.
    release();
}

void Armature::refreshBoneTransforms() {
    if (!_bonesDirty) return;
    // Cleared before the loop, so a change marked during it is kept for the next refresh.
    _bonesDirty = false;
    for (Bone* bone : _bones) bone->updateTransform();
}

}  // namespace engine

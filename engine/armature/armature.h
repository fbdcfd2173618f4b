#pragma once

#include <string>

#include "engine/armature/armature_animation.h"
#include "engine/armature/armature_data.h"
#include "engine/armature/bone.h"
#include "engine/base/vector.h"
#include "engine/scene/node.h"

namespace engine {

// A skeletal animation node made from registered armature data. Armature space is the node's own space:
// bone positions, displays and events use it, the content size is the data's size, the anchor (0, 0).
class Armature : public Node {
public:
    // Null when no armature of that name is registered.
    static Armature* create(const std::string& name);
    bool init(const std::string& name);
    ~Armature() override;
    std::string getDescription() const override { return "Armature"; }

    ArmatureAnimation* getAnimation() const { return _animation; }
    ArmatureData* getArmatureData() const { return _data; }
    Bone* getBone(const std::string& boneName) const;
    // Bones in file order (parents before children).
    const Vector<Bone*>& getBones() const { return _bones; }

    void onEnter() override;
    void update(float dt) override;

    void setBonesDirty() { _bonesDirty = true; }
    // Brings every bone's transform up to date when a pose or set-up value changed.
    void refreshBoneTransforms();

private:
    ArmatureData* _data = nullptr;
    ArmatureAnimation* _animation = nullptr;
    Vector<Bone*> _bones;
    bool _bonesDirty = true;
};

}  // namespace engine

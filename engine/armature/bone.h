#pragma once

#include <string>
#include <vector>

#include "engine/armature/armature_data.h"
#include "engine/scene/node.h"

namespace engine {

class Armature;

// A 2D affine map with x axis (a, b), y axis (c, d) and translation (tx, ty).
struct BoneTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // The map of a pose: scales, then skews (radians, clockwise positive), then the offset.
    static BoneTransform fromPose(float x, float y, float skewX, float skewY, float scaleX, float scaleY);
    // This map applied after `local`.
    BoneTransform operator*(const BoneTransform& local) const;
    Vec2 apply(const Vec2& point) const {
        return Vec2(a * point.x + c * point.y + tx, b * point.x + d * point.y + ty);
    }
};

// One bone of an armature: its set-up data, the animated pose on top of it, and the displays it owns.
// A bone is a child node of its armature, placed at its armature-space transform; the shown display is
// the bone's child, so it is drawn at the bone's transform in bone z order.
class Bone : public Node {
public:
    static Bone* create(BoneData* data, Armature* armature);
    bool init(BoneData* data, Armature* armature);
    ~Bone() override;
    std::string getDescription() const override { return "Bone"; }

    BoneData* getBoneData() const { return _data; }
    // Gives this bone its own copy of the set-up data (once), so writes stay with this armature.
    BoneData* makeOwnBoneData();
    // Asks for a new transform at the next update or query (after writing the set-up data).
    void setTransformDirty();
    Armature* getArmature() const { return _armature; }
    Bone* getParentBone() const { return _parentBone; }
    void setParentBone(Bone* parent) { _parentBone = parent; }

    // The bone's current position and transform in armature (= armature node) space.
    Vec2 getArmaturePosition() const;
    const BoneTransform& getArmatureTransform() const;

    Node* getDisplay(int index) const;
    int getCurrentDisplayIndex() const { return _displayIndex; }
    int getDisplayCount() const { return static_cast<int>(_displays.size()); }
    // Puts node at index (retained, the list grows when needed); the shown display is swapped in place.
    void setDisplay(int index, Node* node);
    // Shows the display at index, or none with -1; other indices are ignored.
    void showDisplay(int index);

    // The animated offsets on top of the set-up pose (written by the armature's animation).
    void setTween(const FrameData& tween);
    const FrameData& getTween() const { return _tween; }
    // Recomputes the armature-space transform from the parent's (which must be current).
    void updateTransform();

private:
    Node* createDisplay(const DisplayData& display) const;

    Armature* _armature = nullptr;
    Bone* _parentBone = nullptr;
    BoneData* _data = nullptr;
    bool _ownsData = false;
    FrameData _tween;
    BoneTransform _transform;
    std::vector<Node*> _displays;  // retained; an entry may be null when its picture was missing
    int _displayIndex = -1;
};

}  // namespace engine

#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

namespace engine {

// One picture a bone can show: a picture file ("image") or a sprite-frame name ("frame").
struct DisplayData {
    enum class Type { IMAGE, FRAME };
    Type type = Type::IMAGE;
    std::string name;  // the path for an image, the frame name for a frame
};

// A bone's set-up pose and displays, in its parent bone's space (skews in radians, clockwise positive).
class BoneData : public Ref {
public:
    static BoneData* create();
    bool init() { return true; }
    // A separate copy of this data, for a bone that writes its own set-up pose.
    BoneData* clone() const;

    std::string name;
    std::string parentName;
    float x = 0, y = 0;
    float skewX = 0, skewY = 0;
    float scaleX = 1, scaleY = 1;
    int zOrder = 0;
    std::vector<DisplayData> displays;
    int displayIndex = -1;
};

// The set-up of one armature: content size and bones in parent-before-child order.
class ArmatureData : public Ref {
public:
    static ArmatureData* create();
    bool init() { return true; }
    BoneData* getBoneData(const std::string& boneName) const;

    std::string name;
    Size size;
    Vector<BoneData*> bones;
};

// One keyframe of a bone track: offsets added to the set-up pose, scales multiplied with it, and an
// optional display switch.
struct FrameData {
    int frame = 0;
    float x = 0, y = 0;
    float skewX = 0, skewY = 0;
    float scaleX = 1, scaleY = 1;
    int display = -1;
    bool switchesDisplay = false;
};

// A named moment of a movement, sent to the frame-event callback when the playhead passes its frame.
struct FrameEventData {
    int frame = 0;
    std::string name;
    std::string bone;
};

// One movement: its length in frames at 60 fps, own speed, loop flag, default blend and its timeline.
class MovementData : public Ref {
public:
    static MovementData* create();
    bool init() { return true; }

    std::string name;
    int duration = 1;
    float scale = 1;
    bool loop = false;
    int durationTo = 0;
    std::vector<FrameEventData> events;                    // in frame order, file order within a frame
    std::map<std::string, std::vector<FrameData>> tracks;  // bone name -> keyframes in frame order
};

// The movements of one armature, by name.
class AnimationData : public Ref {
public:
    static AnimationData* create();
    bool init() { return true; }
    MovementData* getMovement(const std::string& movementName) const;
    void addMovement(MovementData* movement);
    const std::vector<std::string>& getMovementNames() const { return _movementNames; }

    std::string name;

private:
    Map<std::string, MovementData*> _movements;
    std::vector<std::string> _movementNames;
};

}  // namespace engine

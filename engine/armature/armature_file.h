#pragma once

#include <string>
#include <vector>

#include "engine/armature/armature_data.h"
#include "engine/base/vector.h"

namespace engine {

// The contents of one armature file (the JSON under the ".ExportJson" names), before registration.
struct ArmatureFile {
    std::vector<std::string> spriteFrames;  // sprite-frame lists to load before displays are resolved
    std::vector<std::string> images;        // pictures to preload
    Vector<ArmatureData*> armatures;
    Vector<AnimationData*> animations;  // one per armature, same order
};

// Reads the JSON text of an armature file; false with a reason when anything required is missing or wrong.
bool parseArmatureFile(const std::string& json, ArmatureFile* out, std::string* error);

}  // namespace engine

#pragma once

#include <set>
#include <string>

#include "engine/armature/armature_data.h"
#include "engine/base/map.h"

namespace engine {

// The cache of armature files: every armature of a loaded file is registered by name, once.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();

    // Loads an armature file (JSON) and the sprite-frame lists it names; loading a path again does nothing.
    // False (with a log line) when the file is missing or malformed; nothing of it is registered then.
    bool addArmatureFileInfo(const std::string& path);
    ArmatureData* getArmatureData(const std::string& name) const;
    AnimationData* getAnimationData(const std::string& name) const;
    bool isFileLoaded(const std::string& path) const { return _loadedFiles.count(path) != 0; }

    // Forgets every file and armature (tests; the director's reset calls it).
    void resetForTest();

private:
    Map<std::string, ArmatureData*> _armatures;
    Map<std::string, AnimationData*> _animations;
    std::set<std::string> _loadedFiles;
};

}  // namespace engine

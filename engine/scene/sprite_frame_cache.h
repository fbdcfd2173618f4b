#pragma once

#include <set>
#include <string>

#include "engine/base/map.h"
#include "engine/scene/sprite_frame.h"

namespace engine {

// The named sprite frames of every loaded sprite-frame list (an XML property list naming one atlas picture).
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads a list; the same file twice is a no-op, and a later list's frame of the same name replaces the
    // earlier one. False (with a log line) when the list or its atlas picture is missing or malformed.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const {
        return _loadedFiles.count(plist) != 0;
    }
    // Null when no loaded list has the name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const { return _frames.at(name); }
    // Forgets every frame and list (tests; the director's reset calls it).
    void removeSpriteFrames();

private:
    Map<std::string, SpriteFrame*> _frames;
    std::set<std::string> _loadedFiles;
};

}  // namespace engine

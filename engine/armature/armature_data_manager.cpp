/*
 * Loads armature files once per path and registers their armatures and animations for lookup by
 * name. A file is read and parsed in full before anything is registered, and its sprite frames and
 * images are loaded before its armatures become available.
 */
#include "engine/armature/armature_data_manager.h"

#include "engine/armature/armature_file.h"
#include "engine/base/engine_services.h"
#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture_cache.h"

namespace engine {

ArmatureDataManager* ArmatureDataManager::getInstance() {
    static ArmatureDataManager instance;
    return &instance;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    if (isFileLoaded(path)) return true;
    std::string text = FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) {
        log("armature file %s: missing or empty", path.c_str());
        return false;
    }
    ArmatureFile file;
    std::string error;
    if (!parseArmatureFile(text, &file, &error)) {
        log("armature file %s: %s", path.c_str(), error.c_str());
        return false;
    }
    // Recorded only after a successful parse, so a path that failed can be tried again.
    _loadedFiles.insert(path);
    for (const std::string& list : file.spriteFrames)
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(list);
    for (const std::string& image : file.images) EngineServices::getInstance()->textureCache->addImage(image);
    for (size_t i = 0; i < file.armatures.size(); ++i) {
        ArmatureData* armature = file.armatures.at(i);
        if (_armatures.contains(armature->name)) {
            log("armature %s of %s: already registered, the first definition stays", armature->name.c_str(),
                path.c_str());
            // Skips the animation as well, so an armature is never paired with the movements of
            // another definition.
            continue;
        }
        _armatures.insert(armature->name, armature);
        // The same index fits both lists because the parser adds to them in pairs.
        _animations.insert(armature->name, file.animations.at(i));
    }
    return true;
}

ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    return _armatures.at(name);
}

AnimationData* ArmatureDataManager::getAnimationData(const std::string& name) const {
    return _animations.at(name);
}

void ArmatureDataManager::resetForTest() {
    _armatures.clear();
    _animations.clear();
    _loadedFiles.clear();
}

}  // namespace engine

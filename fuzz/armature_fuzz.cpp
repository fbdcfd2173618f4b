// An armature file: loaded, every armature created and every movement played for a few drawn frames.

#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/armature/armature_data.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/armature/armature_file.h"
#include "engine/scene/scene.h"
#include "fuzz_support.h"

// The text is parsed directly to get the list of armatures to walk, then registered with the
// manager from a memory file so that each can be created by name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string json = fuzz::Text(data, size);
    engine::ArmatureFile file;
    std::string error;
    // Malformed text stops here, before a game is set up for it.
    if (!engine::parseArmatureFile(json, &file, &error)) return 0;
    engine::Scene* scene = fuzz::FreshGame();
    engine::FileUtils::getInstance()->addMemoryFile("Image/Fuzz/Fuzz.ExportJson", json);
    if (!engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("Image/Fuzz/Fuzz.ExportJson"))
        return 0;
    for (engine::ArmatureData* armatureData : file.armatures) {
        engine::Armature* armature = engine::Armature::create(armatureData->name);
        if (!armature) continue;
        // Armatures stay in the scene, so the frames drawn for a later one step the earlier ones
        // too. Four movements on one armature make twelve frames.
        scene->addChild(armature);
        const engine::AnimationData* animation = armature->getAnimation()->getAnimationData();
        if (!animation) continue;
        for (const std::string& movement : animation->getMovementNames()) {
            armature->getAnimation()->play(movement);
            fuzz::DrawFrames(3);
        }
    }
    return 0;
}

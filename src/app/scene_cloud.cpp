/*
 * Makes the cloud armature and reports the end of its movement. A scene change calls Add and then
 * hands the cloud to OnFinished; a null cloud must not be passed on, so the callers go ahead at
 * once in that case.
 */
#include "app/scene_cloud.h"

#include "engine/app/director.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/armature/armature_data_manager.h"

using namespace engine;

namespace SceneCloud {

namespace {

const char* const kFile = "Image/Misc/yuntiaozhuan/yuntiaozhuan.ExportJson";
const char* const kName = "yuntiaozhuan";

}  // namespace

Armature* Add(Node* parent, const char* movement) {
    // The file has to be loaded first, because create finds the armature by its name in the loaded
    // data.
    ArmatureDataManager::getInstance()->addArmatureFileInfo(kFile);
    Armature* cloud = Armature::create(kName);
    if (!cloud) return nullptr;
    Size visible = Director::getInstance()->getVisibleSize();
    cloud->setPosition(visible.width / 2, visible.height / 2);
    parent->addChild(cloud);
    cloud->getAnimation()->play(movement, -1, 0);
    return cloud;
}

void OnFinished(Armature* cloud, std::function<void()> fn) {
    ArmatureAnimation* animation = cloud->getAnimation();
    animation->setMovementEventCallFunc(
        [animation, fn](Armature*, MovementEventType type, const std::string&) {
            // Start events also arrive here and must not trigger fn.
            if (type != MovementEventType::COMPLETE && type != MovementEventType::LOOP_COMPLETE) return;
            animation->setMovementEventCallFunc(nullptr);
            fn();
        });
}

}  // namespace SceneCloud
